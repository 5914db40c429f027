// The file dialog of 日志文件 run for real (no scripted answer): a name typed into its name
// box and Enter accept it and leave no popup of the dialog's open behind, so that the next
// click reaches the main window.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "ui/dialog_boxes.h"
#include "tests/support/window_files.h"

class OpenDialogTest : public QObject {
    Q_OBJECT

private slots:
    void enterWithTheCompletionListOpenLeavesNoPopup() {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("flight.log"));
        morvane::testing::writeBytes(log, "CAM,1\r\n");
        QFileDialog dialog;
        // Qt's own dialog, which xcb shows without a desktop's platform theme; its name box
        // completes what is typed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        morvane::ui::DialogBoxes boxes(dialog);

        bool listWasOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            QTRY_VERIFY(dialog.isVisible());
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name && name->completer());
            name->setFocus();
            QTest::keyClicks(name, log);
            QTRY_VERIFY_WITH_TIMEOUT(name->completer()->popup()->isVisible(), 10000);
            listWasOpen = true;
            // Enter as the window system delivers it: to the dialog's window, which hands
            // it to the open popup first.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        });
        QTimer::singleShot(20000, &dialog, [&] { dialog.reject(); });
        const std::string chosen = boxes.chooseLogFile();

        QVERIFY(listWasOpen);
        QCOMPARE(chosen, morvane::testing::cp936Path(log));
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        for (QCompleter* c : dialog.findChildren<QCompleter*>()) QVERIFY(!c->popup()->isVisible());
    }
};

QTEST_MAIN(OpenDialogTest)
#include "open_dialog_test.moc"
