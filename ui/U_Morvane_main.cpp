/*
 * Builds the main window and turns its clicks and shortcuts into commands on one Survey and one
 * working text, which the text area shows. For a short text command the user's typing is taken in
 * first, then the command changes the working text, the history closes its step and the screen
 * presents the result. A command with a large input goes to a worker that has its own copies of
 * the survey, text and status panels. While worker_ is set the command buttons are disabled, and
 * when the run ends endRun either adopts the worker's copies or drops them. Saving and choosing a
 * log take the same route as a short command, but record no history step here.
 */
#include "ui/U_Morvane_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShortcut>

#include <algorithm>
#include <filesystem>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/survey/fast_read.h"
#include "core/survey/files_folder.h"
#include "core/paths.h"
#include "core/photo_folder_rules.h"
#include "core/step_pause.h"
#include "core/survey/photo_census.h"
#include "core/survey/settings_store.h"
#include "core/texts.h"
#include "ui/U_About.h"
#include "ui/command_runner.h"
#include "ui/cp936_text.h"
#include "ui/exception_handler.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/form_window.h"
#include "ui/main_window_geometry.h"
#include "ui/message_boxes.h"
#include "ui/pairing_question.h"
#include "ui/pictures.h"
#include "ui/u_Setup.h"
#include "ui/window_texts.h"

using morvane::ui::MainWindowTexts;

namespace geometry = morvane::ui::main_window;

namespace {

// A command whose input reaches this many bytes (about 10,000 log lines) can take longer
// than a fifth of a second on a slow disk or a loaded machine: its core work goes to the
// worker. Below it the work is done before the next event, as before.
constexpr size_t kWorkerFromBytes = size_t{1} << 20;

// A path that cannot be sized counts as 0 bytes. That is below kWorkerFromBytes, so the command
// then runs directly in the window and meets the bad path itself.
size_t fileBytes(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<size_t>(size);
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, QRect place, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setToolTip(hint);
    // Enter and Space press the button that has the focus; none is the default button.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

// The given point is the top left corner; the size is the same for both picture buttons, whatever
// the size of the picture.
QToolButton* pictureButton(QWidget* parent, const char* name, const QImage& picture, QPoint place, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(QRect(place, geometry::kPictureButtonSize));
    b->setToolTip(hint);
    b->setAutoRaise(false);
    // Without focus a click leaves the cursor where the user was typing, and Tab passes over the
    // button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIcon(QIcon(morvane::ui::buttonGlyph(picture)));
    b->setIconSize(picture.size());
    return b;
}

}  // namespace

QString mainWindowCaption() { return MainWindowTexts::tr("【Morvane】无人机照片POS数据处理 V1.2"); }

// The order matters: the screen, boxes and history hold references to Memo1, StatusBar1 and
// OpenDialog1, so those widgets are created first. FormCreate comes last because it may already
// put up a message through boxes_.
TF_log_Main::TF_log_Main(morvane::Survey& survey, std::string programFile, QWidget* parent)
    : QWidget(parent), survey_(survey), programFile_(std::move(programFile)) {
    setObjectName(QStringLiteral("F_log_Main"));
    setWindowTitle(mainWindowCaption());
    setWindowIcon(QIcon(QPixmap::fromImage(morvane::ui::drawProgramIcon())));
    setFont(morvane::ui::formFont());
    morvane::ui::useButtonFace(*this);
    resize(geometry::kClientSize);

    createToolPanel();
    createTextAreaAndStatusBar();
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    screen_ = std::make_unique<morvane::ui::MemoScreen>(*Memo1, *StatusBar1);
    boxes_ = std::make_unique<morvane::ui::DialogBoxes>(*OpenDialog1);
    history_ = std::make_unique<morvane::ui::MemoHistory>(*Memo1, *screen_);
    saveAs_ = std::make_unique<morvane::ui::SaveAsDialog>(*this);
    // The window is still hidden, so the resize above has sent no resize event yet. This call
    // gives the children their first places.
    layOut();
    setTabOrderAndFocus();
    connectButtons();

    morvane::ui::runGuarded([this] { FormCreate(); });
}

// The worker goes first, while the screen and the other members that its callbacks use still
// exist, in whatever order the members are declared.
TF_log_Main::~TF_log_Main() { worker_.reset(); }

void TF_log_Main::createToolPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    // Created first, so that the command buttons are drawn above them in a narrow window.
    sbtSetup = pictureButton(Panel1, "sbtSetup", morvane::ui::drawGearPicture(), geometry::kSetupButtonAt,
                             MainWindowTexts::tr("系统处理参数设置(保存在P_Morvane.INI文件内)"));
    spBtAbout = pictureButton(Panel1, "spBtAbout", morvane::ui::drawInfoPicture(), geometry::kAboutButtonAt,
                              MainWindowTexts::tr("关于本系统"));

    BT_Fast = pushButton(Panel1, "BT_Fast", MainWindowTexts::tr("快速读取"), geometry::kFastReadButton,
                         MainWindowTexts::tr("快速读取以右边输入框内容为关键词的内容行"));
    Edit1 = new QLineEdit(QStringLiteral("CAM"), Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(geometry::kKeywordBox);
    Button1 = pushButton(Panel1, "Button1", MainWindowTexts::tr("提取POS"), geometry::kExtractButton,
                         MainWindowTexts::tr("按照参数设置的要求提取数据项(可在右侧设置按钮改变)"));
    bt_CreatPos = pushButton(Panel1, "bt_CreatPos", MainWindowTexts::tr("加照片"), geometry::kPhotosButton,
                             MainWindowTexts::tr("如下所显示的POS数据和该目录下的照片进行一一对应(请确保POS点数量和照片数量一致)"));
    Button3 = pushButton(Panel1, "Button3", MainWindowTexts::tr("存盘"), geometry::kSaveButton,
                         MainWindowTexts::tr("当前显示内容以文本文件格式存盘"));
    bt_SaveAs = pushButton(Panel1, "bt_SaveAs", MainWindowTexts::tr("另存为"), geometry::kSaveAsButton,
                           MainWindowTexts::tr("当前显示内容另存为文本文件, 默认存在日志文件的目录下 (Ctrl+Shift+S)"));
    bt_Check = pushButton(Panel1, "bt_Check", MainWindowTexts::tr("核对"), geometry::kCheckButton,
                          MainWindowTexts::tr("按时间核对照片和触发行: 看漏拍、地面照片，按时间配对，导出 (Ctrl+K)"));
    bt_Cancel = pushButton(Panel1, "bt_Cancel", MainWindowTexts::tr("取消"), geometry::kCancelButton,
                           MainWindowTexts::tr("停止正在运行的命令, 文本保持原样 (Esc)"));
    // Shown by setRunning for the length of a worker run and hidden again after it.
    bt_Cancel->hide();
    BitBtn1 = pushButton(Panel1, "BitBtn1", MainWindowTexts::tr("数据提取"), geometry::kDataExtractButton, {});
    BitBtn1->hide();

    // On the window itself, over the panel and drawn above it.
    Button2 = pushButton(this, "Button2", MainWindowTexts::tr("日志文件"), geometry::kLogFileButton,
                         MainWindowTexts::tr("选择日志文件,日志文件和图片文件在同一个目录下"));
    bt_readCam = pushButton(this, "bt_readCam", MainWindowTexts::tr("读取CAM"), geometry::kReadCamButton, {});
    bt_readCam->hide();
}

void TF_log_Main::createTextAreaAndStatusBar() {
    Memo1 = new morvane::ui::TextView(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A scroll bar that is always there keeps the width of the text constant, so long lines do not
    // wrap anew when the text outgrows the window.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to Button2 and does not put a tab character into the working text.
    Memo1->setTabChangesFocus(true);

    StatusBar1 = new morvane::ui::PanelStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
}

// Each call places its second widget right after its first, so the calls form a chain and must
// stay in this order. A new button goes in by splitting one link into two. The photo button comes
// before the extract button here.
void TF_log_Main::setTabOrderAndFocus() {
    setTabOrder(Memo1, Button2);
    setTabOrder(Button2, BT_Fast);
    setTabOrder(BT_Fast, Edit1);
    setTabOrder(Edit1, bt_CreatPos);
    setTabOrder(bt_CreatPos, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, bt_SaveAs);
    setTabOrder(bt_SaveAs, bt_Check);
    Memo1->setFocus();
}

// The shortcuts call the handlers, not the buttons, so disabling a button does not stop its
// shortcut. This is why bt_CheckClick tests worker_ itself.
void TF_log_Main::connectButtons() {
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BT_Fast, &QPushButton::clicked, this, [this] { BT_FastClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(bt_CreatPos, &QPushButton::clicked, this, [this] { bt_CreatPosClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(sbtSetup, &QToolButton::clicked, this, [this] { sbtSetupClick(); });
    connect(spBtAbout, &QToolButton::clicked, this, [this] { spBtAboutClick(); });
    connect(bt_SaveAs, &QPushButton::clicked, this, [this] { bt_SaveAsClick(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this), &QShortcut::activated, this,
            [this] { bt_SaveAsClick(); });
    connect(bt_Check, &QPushButton::clicked, this, [this] { bt_CheckClick(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { bt_CancelClick(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc outside a worker run does nothing, since bt_CancelClick acts only while worker_ is set.
    connect(esc, &QShortcut::activated, this, [this] { bt_CancelClick(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this), &QShortcut::activated, this, [this] { bt_CheckClick(); });
}

// Gives the survey its starting state: no log chosen, the program's folder, then the files folder
// and the settings. The program's folder is set before the two calls that receive the survey.
void TF_log_Main::FormCreate() {
    survey_.LogFileName.clear();
    survey_.ExeDir = morvane::extractFileDir(programFile_);
    const std::optional<std::string> note = morvane::chooseSurveyFilesFolder(survey_);
    morvane::LoadCamSetV(survey_);
    // The note about the folder waits until the settings are loaded, so the user answers it with
    // the survey complete.
    if (note) boxes_->messageBox(*note, morvane::texts::hintCaption(), morvane::MB_OK);
}

// Stacks panel, text and status bar over the full width. The text gets the height left over, and
// never less than 0: if panel and status bar took 70 pixels of a window 60 high, 60 - 70 = -10
// would become 0.
void TF_log_Main::layOut() {
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, geometry::kPanelHeight);
    Memo1->setGeometry(0, geometry::kPanelHeight, w, std::max(0, h - geometry::kPanelHeight - geometry::kStatusHeight));
    StatusBar1->setGeometry(0, h - geometry::kStatusHeight, w, geometry::kStatusHeight);
}

// Keeps the two picture buttons at a fixed distance from the right edge and leaves their height
// alone. The edge is that of the window with the nominal frame kFrame, so the places do not depend
// on the frame a window manager really draws.
void TF_log_Main::FormResize() {
    const int outerWidth = width() + geometry::kFrame.width();
    sbtSetup->move(outerWidth - geometry::kSetupFromOuterRight, sbtSetup->y());
    spBtAbout->move(outerWidth - geometry::kAboutFromOuterRight, spBtAbout->y());
}

template <class Command>
void TF_log_Main::onWorkingText(Command&& command) {
    // Must come before the command, which would otherwise work on the text as it was before the
    // user's last typing.
    history_->takeUserEdit();
    try {
        command();
    } catch (...) {
        // A command may have changed the text or the status before it threw, so the screen is
        // brought up to date on this path too.
        screen_->present();
        throw;
    }
    screen_->present();
}

void TF_log_Main::Button2Click() {
    morvane::ui::runCommand([this] { onWorkingText([this] { morvane::chooseLog(survey_, *screen_, *boxes_); }); });
}

// Runs a command that changes the working text as one step of the history. The step is closed
// inside onWorkingText, so the history has it before the screen presents the text.
void TF_log_Main::runTextCommand(const std::function<void()>& command) {
    morvane::ui::runCommand([&] {
        onWorkingText([&] {
            history_->beforeCommand();
            try {
                command();
            } catch (...) {
                // Every beforeCommand gets its afterCommand, also when the command throws halfway,
                // so no step stays open for the next command to run into.
                history_->afterCommand();
                throw;
            }
            history_->afterCommand();
        });
    });
    refreshSetupPreview();
}

void TF_log_Main::refreshSetupPreview() {
    morvane::ui::runGuarded([this] {
        if (setupDialog_) setupDialog_->refreshPreview();
    });
}

// The dialog is not owned here. Its owner must pass null before destroying it, as later calls go
// through this pointer. The source given to the dialog captures this window and reads the keyword
// and the text at the moment it is asked, so the preview follows what is on screen.
void TF_log_Main::setSetupDialog(Tf_setup* dialog) {
    setupDialog_ = dialog;
    if (!dialog) return;
    dialog->setWorkingLineSource([this] {
        Tf_setup::WorkingLine w;
        w.keyword = keywordBytes(KeywordUse::Look);
        w.line = morvane::ui::firstMemoLineWithKeyword(*Memo1, screen_->memo(), w.keyword);
        return w;
    });
}

// Look is for notes and previews and takes whatever the conversion yields. Read is for the fast
// read, and a keyword that cp936 cannot hold ends there in EKeywordError, not in a search for
// altered bytes.
std::string TF_log_Main::keywordBytes(KeywordUse use) const {
    if (use == KeywordUse::Look) return morvane::ui::toCp936(Edit1->text());
    std::optional<std::string> keyword = morvane::ui::toCp936Strict(Edit1->text());
    if (!keyword) throw morvane::EKeywordError();
    return std::move(*keyword);
}

void TF_log_Main::BT_FastClick() {
    if (worker_) return;  // the other commands wait
    std::string keyword;
    try {
        keyword = keywordBytes(KeywordUse::Read);
    } catch (...) {
        // Refused before the command runs, so the working text stays as it is.
        morvane::ui::handleException(std::current_exception());
        return;
    }
    // The size that decides about the worker is that of the log file, not of the text on screen,
    // which this command replaces. The final true marks it as the command that writes ReadLines.
    runLongCommand([keyword](morvane::Survey& survey, morvane::Screen& screen) { morvane::fastRead(survey, screen, keyword); },
                   fileBytes(survey_.LogFileName), [this] { morvane::tellReadDamage(survey_, *boxes_); }, true);
}

void TF_log_Main::Button1Click() {
    if (worker_) return;  // the other commands wait
    // Taken before the size of the text is measured below, so that a long paste counts towards the
    // choice of the worker.
    morvane::ui::runGuarded([this] { history_->takeUserEdit(); });
    // The keyword of the note is the one of the click, as the flags are.
    const std::string keyword = keywordBytes(KeywordUse::Look);
    runLongCommand([](morvane::Survey& survey, morvane::Screen& screen) { morvane::extractPos(survey, screen); },
                   screen_->memo().text().size(), [this, keyword] {
                       if (const auto note = positionNote_.take(survey_, keyword))
                           boxes_->messageBox(*note, morvane::texts::hintCaption(), morvane::MB_OK);
                   });
}

void TF_log_Main::bt_CreatPosClick() {
    if (worker_) return;  // the other commands wait
    // Stays false both when the user declines and when the guard catches an exception, so either
    // way the command ends before the text is touched.
    bool goOn = false;
    morvane::ui::runGuarded([&] {
        history_->takeUserEdit();
        // A folder that cannot be listed fails before any count is asked about.
        morvane::requireListable(survey_.LogDir);
        goOn = morvane::ui::confirmPairingCount(survey_, screen_->memo().text());
    });
    if (!goOn) return;
    // Photos that the code page cannot name get no file in their POS line: say so first.
    bool warned = false;
    morvane::ui::runGuarded([&] {
        const std::vector<std::string> unnamed = morvane::photoNamesOutsideCodePage(survey_.LogDir);
        if (!unnamed.empty())
            boxes_->messageBox(morvane::texts::photoNamesWarning(unnamed), morvane::texts::hintCaption(), morvane::MB_OK);
        // Reached also when there is no name to warn about. It stays false only if listing the
        // names or showing the box threw.
        warned = true;
    });
    if (!warned) return;
    // The folder's entries are listed as the lines go, each line about as dear as a name.
    const size_t input = screen_->memo().text().size() + 64 * static_cast<size_t>(std::max(0, survey_.PhotoCount));
    // The estimate can tip the choice: a text of 500,000 bytes alone is below 1,048,576, but
    // 10,000 photos add 640,000, and the sum of 1,140,000 sends the command to the worker.
    runLongCommand([](morvane::Survey& survey, morvane::Screen& screen) { morvane::addPhotoNames(survey, screen); }, input,
                   {});
}

// Runs work either at once or on the worker, then calls then. With a worker this returns while the
// command is still under way, and the rest happens in endRun, so callers must put whatever follows
// the command into then, not after the call.
void TF_log_Main::runLongCommand(morvane::ui::CommandWorker::Work work, size_t inputBytes, std::function<void()> then,
                                 bool writesReadLines) {
    if (worker_) return;
    // An input of exactly 1,048,576 bytes already goes to the worker. A step pause other than zero
    // sends even the smallest input there.
    if (inputBytes < kWorkerFromBytes && morvane::stepPause().count() == 0) {
        runTextCommand([&] { work(survey_, *screen_); });
        if (then) morvane::ui::runGuarded(then);
        return;
    }
    // The slot is held from here until endRun resets runSlot_. If it cannot be had, nothing has
    // been changed yet and the click has no effect.
    auto slot = std::make_unique<morvane::ui::CommandSlot>();
    if (!slot->held()) return;
    morvane::ui::runGuarded([this] { history_->takeUserEdit(); });
    // The flags, the keyword and the text are taken now: the worker has copies of its own.
    // 快速读取 replaces the text whole and gives back the one it found only when it fails:
    // it starts from none (no copy of a long text to hold aside), and after a failure the
    // window keeps its own.
    morvane::ui::CommandWorker::Start start{survey_, writesReadLines ? morvane::WorkingText() : screen_->memo(),
                                            screen_->status()};
    if (writesReadLines) {
        // Nor does it need the lines as read, their numbers and formats: it writes them anew.
        start.survey.ReadLines.clear();
        start.survey.ReadLineNumbers = {};
        start.survey.LogFormats = {};
    }
    // endRun has no other way to know which kind of command ran: it decides by this flag whose
    // ReadLines to keep and what a failure leaves behind.
    writesReadLines_ = writesReadLines;
    runSlot_ = std::move(slot);
    afterRun_ = std::move(then);
    setRunning(true);
    screen_->beginRun();
    // Created last, since its callbacks rely on the members set above and on the screen being in
    // its running state.
    worker_ = std::make_unique<morvane::ui::CommandWorker>(
        *this, std::move(start), std::move(work),
        [this](const std::string& text, const morvane::StatusPanels& panels) { screen_->showStep(text, panels); },
        [this](std::shared_ptr<morvane::ui::CommandOutcome> outcome) { endRun(std::move(outcome)); });
}

// Ends a worker run in one of two ways. A cancelled run, or a fast read that failed, is dropped
// and the window keeps its text and survey. Any other result is adopted, even that of a command
// that failed partway, and becomes a step of the history.
void TF_log_Main::endRun(std::shared_ptr<morvane::ui::CommandOutcome> outcome) {
    // Cleared first, so that handlers and closeEvent no longer see a run when the boxes further
    // down come up.
    worker_.reset();
    morvane::ui::runGuarded([&] {
        if (outcome->cancelled) {
            screen_->cancelRun();
        } else {
            // A read that failed left the survey as it was (and the lines as read).
            if (!writesReadLines_) outcome->survey.ReadLines = std::move(survey_.ReadLines);
            if (writesReadLines_ && outcome->failure) {
                screen_->cancelRun();
            } else {
                // The worker's copy replaces the survey whole. Anything written to survey_ during
                // the run would be lost here, except ReadLines, which the line above carries over
                // for commands that do not write them.
                survey_ = std::move(outcome->survey);
                // No beforeCommand was called for this run, so the text that adoptRun hands back
                // serves the history as the state before the step.
                std::string before = screen_->adoptRun(std::move(outcome->text), std::move(outcome->lines), outcome->panels);
                history_->afterCommand(std::move(before));
            }
        }
    });
    // Comes before the failure is shown, so the user meets the message with the busy cursor gone
    // and the buttons working.
    setRunning(false);
    if (outcome->failure) morvane::ui::handleException(outcome->failure);
    runSlot_.reset();
    // Moved out and cleared before it is called, so that a follow-up could start another long
    // command and set afterRun_ anew.
    std::function<void()> then = std::move(afterRun_);
    afterRun_ = nullptr;
    // After a cancelled run there is nothing to follow up. After a failed one the follow-up still
    // runs.
    if (!outcome->cancelled) {
        if (then) morvane::ui::runGuarded(then);
        refreshSetupPreview();
    }
    // The close that closeEvent put off. With worker_ now empty it goes through the normal path.
    if (closeAfterRun_) close();
}

// Only asks the worker to stop. The window returns to its idle state when the outcome reaches
// endRun.
void TF_log_Main::bt_CancelClick() {
    if (worker_) worker_->cancel();
}

// Calls must come in pairs, true then false: override cursors are stacked, so an extra true would
// leave the busy cursor on, and the focus to restore is remembered in between.
void TF_log_Main::setRunning(bool running) {
    const auto waiting = {Button2, BT_Fast, Button1, bt_CreatPos, Button3, bt_SaveAs, bt_Check};
    if (running) {
        focusBeforeRun_ = QApplication::focusWidget();
        // The focus leaves a button that is about to wait for 取消, not for the next one.
        bt_Cancel->show();
        if (std::find(waiting.begin(), waiting.end(), focusBeforeRun_.data()) != waiting.end()) bt_Cancel->setFocus();
    }
    // Read-only, not disabled, so the text can still be scrolled and selected during the run.
    Memo1->setReadOnly(running);
    Edit1->setReadOnly(running);
    for (QPushButton* b : waiting) b->setEnabled(!running);
    if (setupDialog_) setupDialog_->BitBtn1->setEnabled(!running);
    if (flightCheck_) flightCheck_->setPairingWaits(running);
    if (running) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        bt_Cancel->hide();
        QApplication::restoreOverrideCursor();
        // Works only after the loop above has enabled the buttons again, as a disabled widget
        // cannot take the focus. The pointer is empty if nothing in the program had the focus when
        // the run began.
        if (focusBeforeRun_ && focusBeforeRun_->isEnabled()) focusBeforeRun_->setFocus();
        focusBeforeRun_ = nullptr;
    }
}

void TF_log_Main::bt_SaveAsClick() {
    morvane::ui::runCommand([this] { onWorkingText([this] { saveAs_->run(survey_, screen_->memo().text(), *boxes_); }); });
}

// The check window is created at the first use and kept, so later checks reuse the same one with
// its callbacks.
void TF_log_Main::bt_CheckClick() {
    if (worker_) return;  // Ctrl+K waits as the button does
    morvane::ui::runGuarded([this] {
        if (!flightCheck_) {
            flightCheck_ = std::make_unique<morvane::ui::TF_FlightCheck>(morvane::ui::coreFlightCheckCalls());
            flightCheck_->onReplaceText = [this](std::string text) { replaceWorkingText(std::move(text)); };
            // Edited: the text area no longer holds the lines as the last fast read kept them.
            flightCheck_->textEdited = [this] {
                // The comparison of the whole text comes last and is reached only when the text
                // area is unmodified and sameAs says no. Equal bytes held in another place thus
                // still count as unedited.
                return Memo1->isModified() ||
                       (!survey_.ReadLines.sameAs(screen_->memo().shared()) &&
                        screen_->memo().text() != survey_.ReadLines.str());
            };
        }
        // No log chosen: a PPK solution's events can stand for the triggers.
        if (survey_.LogFileName.empty()) flightCheck_->askEventsAndPhotos(survey_);
        else flightCheck_->runCheck(survey_);
    });
}

// Goes through runTextCommand, so a text sent from the check window is a step of the history like
// that of a command.
void TF_log_Main::replaceWorkingText(std::string cp936Text) {
    runTextCommand([&] { screen_->memo().setText(std::move(cp936Text)); });
}

void TF_log_Main::Button3Click() {
    morvane::ui::runCommand([this] { onWorkingText([this] { morvane::saveResult(survey_, *screen_, *boxes_); }); });
}

void TF_log_Main::sbtSetupClick() {
    morvane::ui::runGuarded([this] {
        if (setupDialog_) setupDialog_->showAndActivate();
    });
}

void TF_log_Main::spBtAboutClick() {
    morvane::ui::runGuarded([this] {
        if (aboutBox_) aboutBox_->showAndActivate();
    });
}

// Centres the window just once, before it first appears. Hiding and showing it later keeps the
// place the user gave it.
void TF_log_Main::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        morvane::ui::centreOnScreen(*this, geometry::kFrame, morvane::ui::Corner::Keep);
    }
    QWidget::setVisible(visible);
}

void TF_log_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The guard keeps an exception from passing through Qt's event delivery, which does not
    // support that.
    morvane::ui::runGuarded([this] {
        layOut();
        FormResize();
    });
}

void TF_log_Main::closeEvent(QCloseEvent* event) {
    // A command under way is cancelled first; the window closes once its text is back.
    if (worker_) {
        // endRun reads this flag and calls close() again, so the refusal below only postpones the
        // closing.
        closeAfterRun_ = true;
        worker_->cancel();
        event->ignore();
        return;
    }
    // The main window's close ends the program, whichever other windows are open.
    QWidget::closeEvent(event);
    // Qt would quit by itself only once the last window is closed, and the check window or a
    // dialog may still be open.
    if (event->isAccepted()) QCoreApplication::quit();
}
