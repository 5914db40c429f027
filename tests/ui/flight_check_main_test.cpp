// 核对 in the main window: where it stands, the button and Ctrl+K opening the one
// flight-check window, the check's failure in the error box, and 按时间配对's text becoming
// the working text through the main window, as any command's result does.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <memory>

#include "box_script.h"
#include "core/survey.h"
#include "ui/U_Morvane_main.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "window_files.h"

using morvane::testing::BoxScript;
using morvane::testing::cp936Bytes;
using morvane::testing::cp936Path;

class FlightCheckMainTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<morvane::Survey> survey_;

    std::unique_ptr<TF_log_Main> makeWindow() {
        return std::make_unique<TF_log_Main>(*survey_, cp936Path(tmp_->filePath(QStringLiteral("P_Morvane"))));
    }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        survey_ = std::make_unique<morvane::Survey>();
    }

    void checkButtonStandsInTheFreeSpaceOfThePanel() {
        auto w = makeWindow();
        w->show();
        QCOMPARE(w->bt_Check->parentWidget(), w->Panel1);
        QCOMPARE(w->bt_Check->geometry(), QRect(488, 8, 56, 25));
        QCOMPARE(w->bt_Check->font(), w->Button3->font());
        // Between 加照片 (ends at 419) and 存盘 (starts at 552), overlapping neither.
        QVERIFY(!w->bt_Check->geometry().intersects(w->bt_CreatPos->geometry()));
        QVERIFY(!w->bt_Check->geometry().intersects(w->Button3->geometry()));
        QVERIFY(!w->bt_Check->isDefault());
    }

    void buttonAndCtrlKOpenTheOneFlightCheckWindowAndAFailureSaysWhy_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("Ctrl+K in the text area") << true;
    }
    void buttonAndCtrlKOpenTheOneFlightCheckWindowAndAFailureSaysWhy() {
        QFETCH(bool, byKey);
        auto w = makeWindow();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        BoxScript script;
        // No log read: the check refuses, and the error box says why.
        if (byKey)
            QTest::keyClick(w->Memo1, Qt::Key_K, Qt::ControlModifier);
        else
            QTest::mouseClick(w->bt_Check, Qt::LeftButton);
        QVERIFY(w->flightCheck());
        QTRY_VERIFY(!w->flightCheck()->running());
        QCOMPARE(script.boxes.size(), size_t{1});
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!script.boxes[0].text.isEmpty());
        QVERIFY(!w->flightCheck()->isVisible());
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1\n"));

        morvane::ui::TF_FlightCheck* first = w->flightCheck();
        QTest::mouseClick(w->bt_Check, Qt::LeftButton);
        QTRY_VERIFY(!w->flightCheck()->running());
        QCOMPARE(w->flightCheck(), first);
    }

    void pairedTextBecomesTheWorkingTextAsOneCommand() {
        auto w = makeWindow();
        w->show();
        // The user's edit is taken first, then replaced whole, and the area shows the bytes.
        w->Memo1->setPlainText(QStringLiteral("typed\n"));
        w->Memo1->document()->setModified(true);
        const QByteArray paired = cp936Bytes(QStringLiteral("IMG_0002.JPG    1,2,\r\n照片.JPG    3,4,\r\n"));
        w->replaceWorkingText(paired.toStdString());
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("IMG_0002.JPG    1,2,\n照片.JPG    3,4,\n"));
        QVERIFY(!w->Memo1->document()->isModified());
    }
};

QTEST_MAIN(FlightCheckMainTest)
#include "flight_check_main_test.moc"
