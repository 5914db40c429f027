// The About box: its texts and layout, OK, Enter, Space and the close button hiding it,
// Esc leaving it open, and showing it again where the user left it.
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "ui/U_About.h"

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void layout() {
        TF_About a;
        QVERIFY(!a.isVisible());
        QCOMPARE(a.windowTitle(), QStringLiteral("About"));
        QCOMPARE(a.size(), QSize(301, 186));
        QCOMPARE(a.minimumSize(), a.maximumSize());
        QVERIFY(!(a.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(a.windowFlags() & Qt::WindowCloseButtonHint);
        const struct {
            QLabel* label;
            const char* text;
            QPoint at;
        } labels[] = {{a.Label1, "Morvane", {24, 24}},
                      {a.Label2, "Ver 1.2", {24, 56}},
                      {a.Label3, "2017.5", {144, 56}},
                      {a.Label4, "联系: Morvane 开发组", {24, 88}}};
        for (const auto& l : labels) {
            QCOMPARE(l.label->text(), QString::fromUtf8(l.text));
            QCOMPARE(l.label->pos(), l.at);
            QVERIFY(l.label->font().bold());
            QCOMPARE(l.label->font().pixelSize(), 13);
            QCOMPARE(l.label->size(), l.label->sizeHint());  // each label takes its text's size
            QCOMPARE(l.label->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(a.Label2->geometry().right() < a.Label3->x());  // version, then the date to its right
        QCOMPARE(a.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(a.Button1->geometry(), QRect(200, 136, 75, 25));
        QVERIFY(!a.Button1->isDefault());
    }

    void hides_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("OK clicked") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("Return") << 2;
        QTest::newRow("Space") << 3;
        QTest::newRow("close button") << 4;
    }
    void hides() {
        QFETCH(int, how);
        TF_About a;
        a.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&a));
        QCOMPARE(QApplication::focusWidget(), a.Button1);
        switch (how) {
        case 0: QTest::mouseClick(a.Button1, Qt::LeftButton); break;
        case 1: QTest::keyClick(a.windowHandle(), Qt::Key_Enter); break;
        case 2: QTest::keyClick(a.windowHandle(), Qt::Key_Return); break;
        case 3: QTest::keyClick(a.windowHandle(), Qt::Key_Space); break;
        case 4: QVERIFY(a.close()); break;
        }
        QVERIFY(!a.isVisible());
        QVERIFY(!a.testAttribute(Qt::WA_DeleteOnClose));
    }

    void escLeavesItOpen() {
        TF_About a;
        a.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&a));
        QTest::keyClick(a.windowHandle(), Qt::Key_Escape);
        QTest::keyClick(a.Button1, Qt::Key_Escape);
        QVERIFY(a.isVisible());
    }

    // Centred at first, then where the user left it; shown again while open behind the
    // main window, it comes to the front with the focus on OK.
    void keepsItsPlaceAndTakesTheFocus() {
        QWidget mainWindow;
        TF_About a;
        a.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&a));
        const QRect screen = a.screen()->availableGeometry();
        // Centred up to the frame, which is not known before the first showing.
        const QPoint off = a.geometry().center() - screen.center();
        QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 4, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        a.move(50, 60);
        const QPoint left = a.pos();
        mainWindow.show();
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        a.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&a));
        QCOMPARE(QApplication::focusWidget(), a.Button1);
        QTest::keyClick(a.windowHandle(), Qt::Key_Space);
        QVERIFY(!a.isVisible());
        a.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&a));
        QCOMPARE(a.pos(), left);
        QCOMPARE(QApplication::focusWidget(), a.Button1);
        QCOMPARE(QApplication::topLevelWidgets().count(&a), 1);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
