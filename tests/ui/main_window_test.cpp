// The main window: layout, the resize rule, tab order and start focus, hints, the start
// state, each command button wired to its command with the boxes scripted, failures in the
// error box, the user's edits taken by the next command, and showing the other windows.
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "tests/support/box_script.h"
#include "core/survey/survey.h"
#include "tests/support/flight_window.h"
#include "tests/support/qt_settings_folder.h"
#include "ui/U_About.h"
#include "ui/U_Morvane_main.h"
#include "ui/u_Setup.h"
#include "tests/support/window_files.h"

using namespace morvane::testing;

// The override cursor at each paint of the widget it watches.
class PaintCursors : public QObject {
public:
    // One entry for each paint, in order; -1 stands for a paint with no override cursor set.
    std::vector<int> shapes;

protected:
    // The filter sees the event before the widget does and passes it on, so watching does not stop
    // the painting.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) shapes.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
        return QObject::eventFilter(o, e);
    }
};

// Each test makes its own window as a local, so the window is gone before init() replaces the
// survey it refers to and the folders it works in.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<morvane::testing::QtSettingsFolder> qtSettings_;
    // Replacing the pointer in init() deletes the folder of the test before, with all its files.
    std::unique_ptr<QTemporaryDir> tmp_;
    QString exeDir_;
    QString flightDir_;
    std::unique_ptr<morvane::Survey> survey_;

    // Only the path of the program is passed, and no such file needs to exist. The window takes
    // its program folder from it, which is how tests can name a folder that is missing.
    std::unique_ptr<TF_log_Main> makeWindow(const QString& exeDir) {
        return std::make_unique<TF_log_Main>(*survey_, nativePath(exeDir + QStringLiteral("/P_Morvane")));
    }
    std::unique_ptr<TF_log_Main> makeWindow() { return makeWindow(exeDir_); }
    QString outputFile() const { return exeDir_ + QStringLiteral("/P_Morvane.txt"); }
    static QString panel(TF_log_Main& w, int i) { return w.StatusBar1->panelText(i); }
    // A window that read a flight.log of these bytes (日志文件, then 快速读取).
    std::unique_ptr<TF_log_Main> windowAfterReading(const QByteArray& logBytes, BoxScript& script) {
        // The file stays in flightDir_, so a later click on BT_Fast in the same test can read it
        // again.
        const QString log = flightDir_ + QStringLiteral("/flight.log");
        writeBytes(log, logBytes);
        auto w = makeWindow();
        chooseAndRead(*w, script, log);
        return w;
    }
    // Typing that an input method would deliver: text beyond Latin-1 in one key event.
    static void typeText(QWidget* target, const QString& text) {
        // The event goes straight to the target, so it needs no focus. Only the press is sent, as
        // the text is inserted on the press.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Morvane"));
        qtSettings_ = std::make_unique<morvane::testing::QtSettingsFolder>();
    }

    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // row sees files or survey values left by another.
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        exeDir_ = tmp_->filePath(QStringLiteral("program"));
        flightDir_ = tmp_->filePath(QStringLiteral("flight"));
        // The program and flight folders exist from the start. The config folder is only named, so
        // a test can see whether the window makes it.
        QDir().mkpath(exeDir_);
        QDir().mkpath(flightDir_);
        survey_ = std::make_unique<morvane::Survey>();
        // A program folder that takes no file sends the files here, never to the user's own.
        qputenv("XDG_CONFIG_HOME", tmp_->filePath(QStringLiteral("config")).toUtf8());
    }

    void controlsStandWhereTheyBelong_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("shown");
        const QString window = QStringLiteral("F_log_Main");
        const QString panel = QStringLiteral("Panel1");
        QTest::newRow("Panel1") << panel << window << QRect(0, 0, 818, 41) << QString() << QString() << true;
        // Button2 is a child of the window, not of Panel1, though it stands over the panel. The
        // panel begins at 0,0, so both count positions from the same corner: Button2 ends at 8 +
        // 65 = 73 and BT_Fast begins at 80.
        QTest::newRow("Button2") << "Button2" << window << QRect(8, 8, 65, 25) << "日志文件"
                                 << "选择日志文件,日志文件和图片文件在同一个目录下" << true;
        QTest::newRow("BT_Fast") << "BT_Fast" << panel << QRect(80, 8, 76, 25) << "快速读取"
                                 << "快速读取以右边输入框内容为关键词的内容行" << true;
        QTest::newRow("Edit1") << "Edit1" << panel << QRect(163, 8, 73, 21) << "CAM" << QString() << true;
        QTest::newRow("Button1") << "Button1" << panel << QRect(272, 8, 65, 25) << "提取POS"
                                 << "按照参数设置的要求提取数据项(可在右侧设置按钮改变)" << true;
        QTest::newRow("bt_CreatPos") << "bt_CreatPos" << panel << QRect(352, 8, 67, 25) << "加照片"
                                     << "如下所显示的POS数据和该目录下的照片进行一一对应(请确保POS点数量和照片数量一致)" << true;
        QTest::newRow("Button3") << "Button3" << panel << QRect(552, 8, 41, 25) << "存盘"
                                 << "当前显示内容以文本文件格式存盘" << true;
        QTest::newRow("bt_SaveAs") << "bt_SaveAs" << panel << QRect(426, 8, 56, 25) << "另存为"
                                   << "当前显示内容另存为文本文件, 默认存在日志文件的目录下 (Ctrl+Shift+S)" << true;
        QTest::newRow("bt_Check") << "bt_Check" << panel << QRect(488, 8, 56, 25) << "核对"
                                  << "按时间核对照片和触发行: 看漏拍、地面照片，按时间配对，导出 (Ctrl+K)" << true;
        QTest::newRow("sbtSetup") << "sbtSetup" << panel << QRect(750, 8, 28, 28) << QString()
                                  << "系统处理参数设置(保存在P_Morvane.INI文件内)" << true;
        QTest::newRow("spBtAbout") << "spBtAbout" << panel << QRect(783, 8, 28, 28) << QString() << "关于本系统" << true;
        QTest::newRow("Memo1") << "Memo1" << window << QRect(0, 41, 818, 506) << QString() << QString() << true;
        QTest::newRow("StatusBar1") << "StatusBar1" << window << QRect(0, 547, 818, 19) << QString() << QString() << true;
        // The two rows with false are controls that exist but stay hidden; they must still be
        // found by name, with place and caption.
        QTest::newRow("bt_readCam") << "bt_readCam" << window << QRect(608, 8, 65, 25) << "读取CAM" << QString() << false;
        QTest::newRow("BitBtn1") << "BitBtn1" << panel << QRect(656, 8, 75, 25) << "数据提取" << QString() << false;
    }
    void controlsStandWhereTheyBelong() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(bool, shown);
        auto w = makeWindow();
        // isVisible() is false for every child of a window that is not shown, so the window must
        // be shown before the check.
        w->show();
        // The lookup goes by object name, so renaming a control's object name breaks its row even
        // if the member keeps its name.
        auto* c = w->findChild<QWidget*>(name);
        QVERIFY(c);
        QCOMPARE(c->parentWidget()->objectName(), parent);
        QCOMPARE(c->geometry(), geometry);
        QCOMPARE(c->toolTip(), hint);
        QCOMPARE(c->isVisible(), shown);
        // Only buttons and line edits have their caption compared. The panel, the text area and
        // the status bar match neither cast, so their empty caption goes unchecked.
        if (auto* b = qobject_cast<QAbstractButton*>(c)) QCOMPARE(b->text(), caption);
        if (auto* e = qobject_cast<QLineEdit*>(c)) QCOMPARE(e->text(), caption);
        // A default button would be pressed by Enter from other controls, which
        // keysPressOnlyTheFocusedButton rules out.
        if (auto* b = qobject_cast<QPushButton*>(c)) QVERIFY(!b->isDefault());
    }

    void windowAndItsParts() {
        auto w = makeWindow();
        QCOMPARE(w->size(), QSize(818, 566));
        QCOMPARE(w->windowTitle(), QStringLiteral("【Morvane】无人机照片POS数据处理 V1.2"));
        // Without a minimum size the layout cannot stop the window from being made as narrow as
        // the resize tests make it.
        QCOMPARE(w->minimumSize(), QSize(0, 0));
        QVERIFY(!w->windowIcon().isNull());
        // Button2 lies over the panel and is drawn above it.
        QVERIFY(w->children().indexOf(w->Button2) > w->children().indexOf(w->Panel1));
        QCOMPARE(w->Panel1->frameShape(), QFrame::Panel);
        QCOMPARE(w->Panel1->frameShadow(), QFrame::Raised);
        QCOMPARE(w->Panel1->lineWidth(), 1);
        for (QToolButton* b : {w->sbtSetup, w->spBtAbout}) {
            QVERIFY(!b->autoRaise());
            // A picture button takes no focus, so a click on it leaves the focus where it was and
            // Tab passes it by.
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QVERIFY(b->text().isEmpty());
        }
        QCOMPARE(w->sbtSetup->iconSize(), QSize(24, 24));
        QCOMPARE(w->spBtAbout->iconSize(), QSize(24, 25));
        QVERIFY(!w->Memo1->isReadOnly());
        // Without this, Tab in the text area would insert a tab character and the focus could not
        // leave it by that key.
        QVERIFY(w->Memo1->tabChangesFocus());
        QCOMPARE(w->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(w->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(w->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(w->StatusBar1->isSizeGripEnabled());
        QCOMPARE(w->StatusBar1->focusPolicy(), Qt::NoFocus);
        // value(0) gives an empty string when no family is set, so the comparison fails instead of
        // reading past the list.
        QCOMPARE(w->Edit1->font().families().value(0), QStringLiteral("MS Sans Serif"));
        QCOMPARE(w->Edit1->font().pixelSize(), 11);
    }

    void resizeRuleKeepsThePictureButtonsRight_data() {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("setupLeft");
        QTest::addColumn<int>("aboutLeft");
        // The left edges follow the client width: width - 68 for sbtSetup and width - 35 for
        // spBtAbout. Here 818 gives 750 and 783; the outer width is 8 more, 826.
        QTest::newRow("design, outer 826") << 818 << 750 << 783;
        QTest::newRow("outer 1000") << 992 << 924 << 957;
        // The same rule goes on below zero: 40 - 68 is -28, so the button slides partly out at the
        // left and is not held at 0.
        QTest::newRow("narrow, no lower bound") << 40 << -28 << 5;
    }
    void resizeRuleKeepsThePictureButtonsRight() {
        QFETCH(int, clientWidth);
        QFETCH(int, setupLeft);
        QFETCH(int, aboutLeft);
        auto w = makeWindow();
        // Qt holds back the resize event of a hidden window until it is shown, so the window is
        // shown before it is resized.
        w->show();
        w->resize(clientWidth, 400);
        QCOMPARE(w->width(), clientWidth);
        QCOMPARE(w->sbtSetup->pos(), QPoint(setupLeft, 8));
        QCOMPARE(w->spBtAbout->pos(), QPoint(aboutLeft, 8));
        QCOMPARE(w->Panel1->geometry(), QRect(0, 0, clientWidth, 41));
        // The text area takes the height left between the panel and the status bar: 400 - 41 - 19
        // = 340.
        QCOMPARE(w->Memo1->geometry(), QRect(0, 41, clientWidth, 400 - 41 - 19));
        QCOMPARE(w->StatusBar1->geometry(), QRect(0, 400 - 19, clientWidth, 19));
        // Only the picture buttons move with the width; the command buttons keep their places.
        QCOMPARE(w->BT_Fast->pos(), QPoint(80, 8));
        // The command buttons are drawn above the picture buttons that slide under them.
        QVERIFY(w->Panel1->children().indexOf(w->sbtSetup) < w->Panel1->children().indexOf(w->BT_Fast));
    }

    // The first showing puts the outer window (client, frame and title bar: 8 by 34 px more)
    // in the middle of the screen's free area, but never left of or above its corner.
    void firstShowingIsCentredButNeverOffTheCorner_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("fits");
        QTest::newRow("fits") << QSize(400, 300) << true;
        QTest::newRow("larger than the screen") << QSize(4000, 3000) << false;
    }
    void firstShowingIsCentredButNeverOffTheCorner() {
        QFETCH(QSize, client);
        QFETCH(bool, fits);
        auto w = makeWindow();
        w->resize(client);
        w->show();
        const QRect area = w->screen()->availableGeometry();
        const QSize outer = client + QSize(8, 34);
        // On a free area of 800 by 800 at 0,0, for example, a client of 400 by 300 is 408 by 334
        // outside and goes to 196,233. A window larger than the area would get a negative offset,
        // so the area's corner is expected instead.
        const QPoint expected = fits ? area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2)
                                     : area.topLeft();
        // This checks the screen, not the window: were the expected place the corner itself, the
        // first row could not tell centring from the corner rule.
        QVERIFY(!fits || (expected.x() > area.left() && expected.y() > area.top()));
        QCOMPARE(w->pos(), expected);
        // Only the first showing places it.
        w->hide();
        w->move(area.topLeft() + QPoint(3, 5));
        w->show();
        QCOMPARE(w->pos(), area.topLeft() + QPoint(3, 5));
    }

    void focusStartsInMemo1AndTabWalksTheButtons() {
        auto w = makeWindow();
        w->show();
        w->activateWindow();
        // Qt reports a focus widget only for an active window, so the test waits until it is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), w->Memo1);
        // The order is not that of the places on screen: bt_CreatPos comes before Button1, which
        // stands to its left. The last Tab returns to Memo1, which closes the circle.
        const QList<QWidget*> order = {w->Button2, w->BT_Fast,   w->Edit1,    w->bt_CreatPos, w->Button1,
                                       w->Button3, w->bt_SaveAs, w->bt_Check, w->Memo1};
        for (QWidget* next : order) {
            // The key goes to whatever has the focus now, so each step starts from the one before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void keysPressOnlyTheFocusedButton() {
        auto w = makeWindow();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The script stands in for the user at the boxes and records each one shown, so a click
        // returns without anyone there.
        BoxScript script;
        // Enter in Edit1 presses nothing.
        w->Edit1->setFocus();
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QTest::keyClick(w->Edit1, Qt::Key_Enter);
        QVERIFY(script.boxes.empty());
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1\n"));
        // Enter and Space press the focused button: each opens the tips box.
        w->Button2->setFocus();
        QTest::keyClick(w->Button2, Qt::Key_Return);
        QTest::keyClick(w->Button2, Qt::Key_Space);
        QCOMPARE(script.boxes.size(), size_t{2});
        // No accelerators: Alt with a letter of a caption presses nothing.
        QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(script.boxes.size(), size_t{2});
    }

    void startState() {
        // A value from before the window was made shows that creating the window clears it.
        survey_->LogFileName = "left over";
        auto w = makeWindow();
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1\n"));
        QCOMPARE(w->Edit1->text(), QStringLiteral("CAM"));
        const int widths[] = {100, 100, 50, 50, 50};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(panel(*w, i), QString());
            QCOMPARE(w->StatusBar1->panelWidth(i), widths[i]);
        }
        QCOMPARE(survey_->LogFileName, std::string());
        // What makeWindow() appended for the program's name is cut off again.
        QCOMPARE(survey_->ExeDir, nativePath(exeDir_));
        // The flags were loaded last, and the missing settings file written.
        QCOMPARE(survey_->CamSetV[5], 1);
        QCOMPARE(survey_->CamSetV[1], 0);
        QVERIFY(QFile::exists(exeDir_ + QStringLiteral("/P_Morvane.ini")));
    }

    void logChoiceShowsTipsThenFillsPanels() {
        // The log and the pictures share one folder, because the pictures are counted in the
        // folder of the chosen log. The endings differ in case, and both must count.
        writeBytes(flightDir_ + QStringLiteral("/flight.log"), "CAM,1\r\n");
        writeBytes(flightDir_ + QStringLiteral("/IMG_0001.JPG"), "x");
        writeBytes(flightDir_ + QStringLiteral("/IMG_0002.jpg"), "x");
        auto w = makeWindow();
        BoxScript script;
        const QString log = flightDir_ + QStringLiteral("/flight.log");
        // The answer is laid ready before the click, since the click runs the whole command, boxes
        // included, before it returns.
        script.answerFile(log);
        QTest::mouseClick(w->Button2, Qt::LeftButton);

        QCOMPARE(script.boxes.size(), size_t{1});
        QCOMPARE(script.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(script.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(script.boxes[0].text.split(QLatin1Char('\n')).size(), 6);
        QVERIFY(script.boxes[0].text.startsWith(QStringLiteral("1)确认照片文件和日志文件在同一个目录中\n  如果")));

        const QString dir = flightDir_ + QLatin1Char('/');
        QCOMPARE(panel(*w, 1), dir);
        // A panel is 7 px wide for each byte of its text in code page 936, not for each character:
        // a Chinese character has two bytes and takes 14 px.
        QCOMPARE(w->StatusBar1->panelWidth(1), 7 * static_cast<int>(cp936Path(dir).size()));
        QCOMPARE(panel(*w, 2), log);
        QCOMPARE(w->StatusBar1->panelWidth(2), 7 * static_cast<int>(cp936Path(log).size()));
        QCOMPARE(panel(*w, 3), QStringLiteral("IMG_0001.JPG"));
        // 12 bytes of 7 px each.
        QCOMPARE(w->StatusBar1->panelWidth(3), 84);
        QCOMPARE(panel(*w, 4), QStringLiteral("总2图"));
        // The two Chinese characters take two bytes each and the digit one: 5 bytes, 35 px.
        QCOMPARE(w->StatusBar1->panelWidth(4), 35);
        QCOMPARE(survey_->LogFileName, nativePath(log));

        // Cancel keeps the choice and counts again; the dialog offers the last name.
        writeBytes(flightDir_ + QStringLiteral("/IMG_0003.jpg"), "x");
        // An empty answer is the user pressing Cancel.
        script.answerFile({});
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{2});
        QCOMPARE(script.offeredFiles.back(), QStringList{log});
        QCOMPARE(panel(*w, 4), QStringLiteral("总3图"));
    }

    void statusBarNeverHoldsTheWindowWide() {
        const QString deep = flightDir_ + QStringLiteral("/") + QString(120, QLatin1Char('d'));
        writeBytes(deep + QStringLiteral("/f.log"), "");
        auto w = makeWindow();
        w->show();
        BoxScript script;
        script.answerFile(deep + QStringLiteral("/f.log"));
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        // The folder name alone has 120 letters, 840 px at 7 px each, so this panel is wider than
        // the whole window.
        QVERIFY(w->StatusBar1->panelWidth(1) > 818);
        w->resize(300, 200);
        QCOMPARE(w->width(), 300);
        // The last panel reaches the right end of the bar, even when it begins beyond it.
        QCOMPARE(w->StatusBar1->panelRect(4).left(), 100 + w->StatusBar1->panelWidth(1) + w->StatusBar1->panelWidth(2) + 0);
        // Panels 1 and 2 alone put the start of panel 4 far beyond 300 px; its width then stops at
        // 0 and does not become negative. With no picture in the folder panel 3 adds 0 to the sum.
        QCOMPARE(w->StatusBar1->panelRect(4).width(), 0);
        w->resize(818, 566);
        QCOMPARE(w->StatusBar1->panelRect(1).left(), 100);
    }

    void fastReadFillsMemo1AndPanel0() {
        BoxScript script;
        // The last line has no line end, yet it is counted and shown like the others.
        auto w = windowAfterReading("CAM,1\r\nGPS,2\r\nCAM,3", script);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("CAM,1\nCAM,3\n"));
        // Lines read, then lines kept: three in the log, two of them with CAM.
        QCOMPARE(panel(*w, 0), QStringLiteral("3/2"));
        QCOMPARE(w->StatusBar1->panelWidth(0), 100);
        // The keyword is Edit1's text at the click.
        w->Edit1->setText(QStringLiteral("GPS"));
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        // The GPS line was not in the text area after the first read, so it can only come from
        // reading the log again.
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("GPS,2\n"));
        QCOMPARE(panel(*w, 0), QStringLiteral("3/1"));
        // Unedited, the saved bytes are the core's.
        QTest::mouseClick(w->Button3, Qt::LeftButton);
        QCOMPARE(readBytes(outputFile()), QByteArray("GPS,2\r\n"));
        QCOMPARE(script.boxes.back().text, QStringLiteral("文件已经存盘") + outputFile());
        QCOMPARE(script.boxes.back().caption, QStringLiteral("提示"));
    }

    void fastReadWithoutALog() {
        auto w = makeWindow();
        BoxScript script;
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        // This message goes into the text area in place of the log's lines, after the line that
        // asks for patience; no box is opened.
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("系统正在读取数据，请稍后...\n尚未选定日志文件！\n"));
        QVERIFY(script.boxes.empty());
    }

    void missingLogShowsTheErrorBoxAndTheWindowGoesOn() {
        auto w = makeWindow();
        BoxScript script;
        QString memoDuringBox;
        // This runs for each box, the tips box included, so the text kept at the end is the one
        // behind the last box, the error.
        script.onMessageBox = [&](const morvane::testing::ShownBox&) { memoDuringBox = w->Memo1->toPlainText(); };
        // The file is never made; the scripted choice names it all the same.
        const QString missing = flightDir_ + QStringLiteral("/missing.log");
        script.answerFile(missing);
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        // The text ends with a line end, so the typing begins a second line.
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, QStringLiteral("an edit"));
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{2});
        const auto& error = script.boxes.back();
        // The system's message with its full stop, then the file.
        QCOMPARE(error.text, QStringLiteral("File not found.\n") + missing);
        QCOMPARE(error.caption, QStringLiteral("Morvane"));
        QCOMPARE(error.icon, QMessageBox::Critical);
        QCOMPARE(error.buttons.size(), 1);
        // The text as it was before the command, the user's edit included, is on screen
        // behind the box and is the working text after it.
        QCOMPARE(memoDuringBox, QStringLiteral("Memo1\nan edit"));
        // A read that fails leaves no count behind.
        QCOMPARE(panel(*w, 0), QString());
        QTest::mouseClick(w->Button3, Qt::LeftButton);
        QCOMPARE(readBytes(outputFile()), QByteArray("Memo1\r\nan edit"));

        // A good log after the failure shows that the failed command left nothing that blocks the
        // next one.
        writeBytes(flightDir_ + QStringLiteral("/flight.log"), "CAM,9\n");
        chooseAndRead(*w, script, flightDir_ + QStringLiteral("/flight.log"));
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("CAM,9\n"));
        QCOMPARE(panel(*w, 0), QStringLiteral("1/1"));
    }

    // A click that reaches a command button while another command waits in its box (here
    // the tips of 日志文件, answered by the script) starts no second command.
    void aCommandDoesNotStartWhileAnotherRuns() {
        auto w = makeWindow();
        BoxScript script;
        bool clicked = false;
        script.onMessageBox = [&](const morvane::testing::ShownBox&) {
            // The click is made once only. If it did start a command with a box of its own, this
            // function would be called again and click without end.
            if (clicked) return;
            clicked = true;
            QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        };
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        QVERIFY(clicked);
        QCOMPARE(script.boxes.size(), size_t{1});
        // Had the second command started, its message about the missing log would stand here.
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1\n"));
        // Once it has ended, the next command runs.
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("系统正在读取数据，请稍后...\n尚未选定日志文件！\n"));
    }

    // The wait cursor from the command's start until the text area is filled; the arrow
    // while a box of the command waits for the user; nothing after the command.
    void waitCursorWhileACommandRuns() {
        QString log = flightDir_ + QStringLiteral("/flight.log");
        QByteArray bytes;
        // Odd numbers give CAM and even ones GPS, so 125000 of the 250000 lines match. At 7 bytes
        // a line the log has 1750000 bytes.
        for (int i = 0; i < 250000; ++i) bytes += i % 2 ? "CAM,1\r\n" : "GPS,2\r\n";
        writeBytes(log, bytes);
        auto w = makeWindow();
        w->show();
        // Paint events come only to a window that is exposed, and the cursors are read at the
        // paints.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        BoxScript script;
        std::vector<int> boxCursors;
        script.onMessageBox = [&](const morvane::testing::ShownBox&) {
            boxCursors.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
        };
        script.answerFile(log);
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        // The comparison also shows that there was exactly one box.
        QCOMPARE(boxCursors, std::vector<int>{Qt::ArrowCursor});
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // A log this long is read on the worker: the window goes on painting meanwhile, with
        // the busy cursor (an arrow, so that 取消 can be pressed).
        PaintCursors paints;
        w->Memo1->viewport()->installEventFilter(&paints);
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        // With a log this long the click returns before the command has ended. The short logs of
        // the other tests are in the text area by the time the click returns.
        QVERIFY(w->commandRunning());
        // The waiting keeps the event loop running, which delivers the paints and the worker's
        // result.
        QTRY_VERIFY(!w->commandRunning());
        w->Memo1->viewport()->removeEventFilter(&paints);
        QCOMPARE(panel(*w, 0), QStringLiteral("250000/125000"));
        std::erase(paints.shapes, -1);  // the paints after the run
        // With no paint recorded the loop below would pass without checking anything.
        QVERIFY(!paints.shapes.empty());
        for (int shape : paints.shapes) QCOMPARE(shape, int(Qt::BusyCursor));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A keyword that the code page cannot hold would match as "?": it is refused before
    // anything changes. Bytes that are no character, shown as private-use characters,
    // are a keyword like any other.
    void keywordOutsideTheCodePageIsRefused() {
        const QString log = flightDir_ + QStringLiteral("/flight.log");
        // The first line is the trap: a keyword turned into "?" would match it and give 3/1.
        writeBytes(log, "?,1\r\n\xff,2\r\nCAM,3\r\n");
        auto w = makeWindow();
        BoxScript script;
        script.answerFile(log);
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, QStringLiteral("edit"));
        // One character beyond 16 bits, one from another script, and one text where only the last
        // letter does not fit: a single such character refuses the whole keyword.
        for (const QString& keyword : {QStringLiteral("😀"), QStringLiteral("한"), QStringLiteral("CAMö")}) {
            w->Edit1->setText(keyword);
            QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
            QCOMPARE(script.boxes.back().text, QStringLiteral("关键词含有代码页936无法表示的字符."));
            QCOMPARE(script.boxes.back().icon, QMessageBox::Critical);
            // The typed edit still stands, so the refusal came before the text area was touched.
            QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1\nedit"));
            QCOMPARE(panel(*w, 0), QString());
        }
        // U+F7FF is how the byte 0xFF is shown, so this keyword must find the second line of the
        // log.
        w->Edit1->setText(QString(QChar(0xF7FF)));
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QCOMPARE(w->Memo1->toPlainText(), QString(QChar(0xF7FF)) + QStringLiteral(",2\n"));
        QCOMPARE(panel(*w, 0), QStringLiteral("3/1"));
    }

    void unwritableProgramFolderFailsAtStartUpAndAtSave() {
        const QString gone = tmp_->filePath(QStringLiteral("gone"));
        // Nor can the user's folder be made: the program folder's errors stand.
        writeBytes(tmp_->filePath(QStringLiteral("a-file")), "x");
        // No folder can be made below a plain file, whatever rights the user has. The next init()
        // sets the variable anew.
        qputenv("XDG_CONFIG_HOME", tmp_->filePath(QStringLiteral("a-file/config")).toUtf8());
        BoxScript script;
        // The script must exist before the window, because the box comes while the constructor
        // runs.
        auto w = makeWindow(gone);
        // The error box comes while the window is being created, before it is shown.
        QCOMPARE(script.boxes.size(), size_t{1});
        QCOMPARE(script.boxes[0].text, QStringLiteral("Unable to write to %1/P_Morvane.ini.").arg(gone));
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!w->isVisible());
        // The program folder is still recorded although nothing could be written there, and the
        // save below names it in its error.
        QCOMPARE(survey_->ExeDir, nativePath(gone));

        w->show();
        QTest::mouseClick(w->Button3, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{2});
        QCOMPARE(script.boxes[1].text, QStringLiteral("Cannot create file %1/P_Morvane.txt.").arg(gone));
        // A failed save leaves the text on screen as it was.
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1\n"));
    }

    void unwritableProgramFolderKeepsTheFilesInTheUserFolder() {
        const QString gone = tmp_->filePath(QStringLiteral("gone"));
        // init() pointed XDG_CONFIG_HOME at config, and the program adds a folder of its own name
        // below it.
        const QString folder = tmp_->filePath(QStringLiteral("config/morvane"));
        BoxScript script;
        auto w = makeWindow(gone);
        QCOMPARE(script.boxes.size(), size_t{1});
        QCOMPARE(script.boxes[0].caption, QStringLiteral("提示"));
        // The notice ends with the folder on a line of its own, so the user can see where the
        // files go.
        QVERIFY2(script.boxes[0].text.endsWith(QLatin1Char('\n') + folder), qPrintable(script.boxes[0].text));
        QVERIFY(QFileInfo(folder + QStringLiteral("/P_Morvane.ini")).isFile());

        w->show();
        QTest::mouseClick(w->Button3, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{2});
        QCOMPARE(script.boxes[1].text, QStringLiteral("文件已经存盘") + folder + QStringLiteral("/P_Morvane.txt"));
        QCOMPARE(readBytes(folder + QStringLiteral("/P_Morvane.txt")), QByteArray("Memo1\r\n"));

        // The next start says nothing: the folder was named once.
        auto again = makeWindow(gone);
        // Both windows are alive here and share the script, so a box from the second one would
        // have made the count 3.
        QCOMPARE(script.boxes.size(), size_t{2});
    }

    void theUsersEditIsTakenByTheNextCommand() {
        BoxScript script;
        auto w = windowAfterReading("CAM,1,2,3,4,5,6,7\r\n", script);
        w->Memo1->moveCursor(QTextCursor::End);
        // This line is not in the log, so e,f,g in the result shows that Button1 works on the text
        // area and not on the file.
        QTest::keyClicks(w->Memo1, QStringLiteral("CAM,a,b,c,d,e,f,g"));
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        // Of the seven values after CAM the last three are kept, each with a comma after it: 5,6,7
        // from the log and e,f,g from the typing.
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("5,6,7,\ne,f,g,\n"));
        QCOMPARE(panel(*w, 0), QStringLiteral("处理完总2行."));

        // Enter and Shift+Enter both give the working text a CR LF.
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, QStringLiteral("x"));
        // Qt enters a new paragraph for Enter but a line separator within the paragraph for
        // Shift+Enter, so the two reach the program as different characters.
        QTest::keyClick(w->Memo1, Qt::Key_Return);
        typeText(w->Memo1, QStringLiteral("照片"));
        QTest::keyClick(w->Memo1, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(w->Memo1, QStringLiteral("z"));
        QTest::mouseClick(w->Button3, Qt::LeftButton);
        // The last line was typed without a line end, and the save adds none.
        QCOMPARE(readBytes(outputFile()), QByteArray("5,6,7,\r\ne,f,g,\r\nx\r\n") + morvane::testing::cp936Bytes(QStringLiteral("照片")) +
                                               QByteArray("\r\nz"));
    }

    void bytesThatAreNoCharacterSurviveAnEditInMemo1() {
        // In code page 936 the byte 0x81 opens a two-byte character whose second byte is at least
        // 0x40. Here a comma and 0x30 follow, so neither pair is a character.
        const QByteArray line("CAM,\xff\x81,\x81\x30\xa0,ok");
        BoxScript script;
        auto w = windowAfterReading(line + "\r\n", script);
        QVERIFY(w->Memo1->toPlainText().contains(QChar(0xF7FF)));
        w->Memo1->moveCursor(QTextCursor::End);
        // One typed letter is enough to make the save take its text from Memo1, so each odd byte
        // must come back from the character that stood for it.
        QTest::keyClicks(w->Memo1, QStringLiteral("Z"));
        QTest::mouseClick(w->Button3, Qt::LeftButton);
        QCOMPARE(readBytes(outputFile()), line + "\r\nZ");
    }

    void pictureButtonsShowTheOtherWindows() {
        auto w = makeWindow();
        // Both windows are locals of the test; the main window is only given their addresses and
        // shows them.
        TF_About about;
        Tf_setup setup(*survey_);
        w->setAboutBox(&about);
        w->setSetupDialog(&setup);
        w->show();
        QVERIFY(!about.isVisible());
        QTest::mouseClick(w->spBtAbout, Qt::LeftButton);
        QVERIFY(about.isVisible());
        // The second click finds the box already open and must leave it open, not switch it off.
        w->activateWindow();
        QTest::mouseClick(w->spBtAbout, Qt::LeftButton);
        QVERIFY(about.isVisible());
        QVERIFY(!setup.isVisible());
        QTest::mouseClick(w->sbtSetup, Qt::LeftButton);
        QVERIFY(setup.isVisible());
        // Neither is modal: the main window's commands still run.
        BoxScript script;
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("系统正在读取数据，请稍后...\n尚未选定日志文件！\n"));
    }

    void closingTheMainWindowEndsTheProgram() {
        auto w = makeWindow();
        TF_About about;
        w->setAboutBox(&about);
        w->show();
        // The about box stays open. Qt by default ends the program only when the last window
        // closes, so the main window has to end it by itself.
        QTest::mouseClick(w->spBtAbout, Qt::LeftButton);
        // The close waits for the event loop, since a request to quit made before exec() would be
        // lost.
        QTimer::singleShot(0, w.get(), [&] { w->close(); });
        // If the close does not end the program, this exit with 1 makes the test fail after 5
        // seconds instead of hanging.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
