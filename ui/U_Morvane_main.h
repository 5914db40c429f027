#pragma once
// The main window F_log_Main: the tool panel with the command buttons, the text area Memo1
// that shows the working text, and the five-panel status bar. Each handler takes what its
// command needs from the widgets, runs the core command as one command of the program
// (ui/command_runner.h) and shows what the command left. The survey state is not the
// window's: it is handed in. The places of all controls are in ui/main_window_geometry.h.
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

#include "core/position_note.h"
#include "core/survey/survey.h"
#include "ui/command_worker.h"
#include "ui/dialog_boxes.h"
#include "ui/memo_history.h"
#include "ui/memo_screen.h"
#include "ui/panel_status_bar.h"
#include "ui/save_as_dialog.h"
#include "ui/text_view.h"

class TF_About;
class Tf_setup;
namespace morvane::ui {
class TF_FlightCheck;
class CommandSlot;
}

class TF_log_Main : public QWidget {
public:
    // Created hidden; runs FormCreate. programFile is the program file's full native path,
    // from which FormCreate takes ExeDir.
    TF_log_Main(morvane::Survey& survey, std::string programFile, QWidget* parent = nullptr);
    ~TF_log_Main() override;

    // The windows that the picture buttons show.
    void setAboutBox(TF_About* box) { aboutBox_ = box; }
    void setSetupDialog(Tf_setup* dialog);

    void FormCreate();
    void FormResize();
    void Button2Click();
    void BT_FastClick();
    void Button1Click();
    void bt_CreatPosClick();
    void Button3Click();
    void sbtSetupClick();
    void spBtAboutClick();
    void bt_SaveAsClick();

    // Runs a command that rewrites the working text as one step that Ctrl+Z undoes, under
    // the exception handler, and shows what it left.
    void runTextCommand(const std::function<void()>& command);
    const morvane::CommandHistory& commandSteps() const { return history_->steps(); }
    void bt_CheckClick();
    // The one way in which another window (the flight check's 按时间配对) replaces the
    // working text, as one command.
    void replaceWorkingText(std::string cp936Text);
    morvane::ui::TF_FlightCheck* flightCheck() const { return flightCheck_.get(); }

    // A command whose core work runs on a worker thread is under way (快速读取, 提取POS or
    // 加照片 on a long text): the text area and the keyword box are read-only, the other
    // commands wait, 取消 stops it.
    bool commandRunning() const { return worker_ != nullptr; }
    void bt_CancelClick();

    // The keyword box as the code page bytes that the fast read compares, the one way the
    // window reads it. Read: a character that the code page cannot hold is refused
    // (EKeywordError) before anything changes; Look (previews and notes): it stands as "?".
    enum class KeywordUse { Read, Look };
    std::string keywordBytes(KeywordUse use) const;

    QFrame* Panel1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BT_Fast = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* bt_CreatPos = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* bt_SaveAs = nullptr;
    QPushButton* bt_Check = nullptr;
    QPushButton* bt_Cancel = nullptr;  // 取消, shown while a command runs on the worker
    QToolButton* sbtSetup = nullptr;
    QToolButton* spBtAbout = nullptr;
    QPushButton* bt_readCam = nullptr;
    QPushButton* BitBtn1 = nullptr;
    morvane::ui::TextView* Memo1 = nullptr;
    morvane::ui::PanelStatusBar* StatusBar1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createToolPanel();
    void createTextAreaAndStatusBar();
    void setTabOrderAndFocus();
    void connectButtons();
    void layOut();
    // Runs a command on the working text: the user's edits first become the working text,
    // and whatever the command leaves, also when it fails, is shown before its error box.
    template <class Command>
    void onWorkingText(Command&& command);
    // Runs the core work of a command that rewrites the working text: on the worker when it
    // may take long (its input is at least kWorkerFromBytes, or a step pause is set), else
    // as runTextCommand does; then, once its text is shown, runs `then`.
    // writesReadLines: the command sets Survey::ReadLines (快速读取); the others keep them.
    void runLongCommand(morvane::ui::CommandWorker::Work work, size_t inputBytes, std::function<void()> then,
                        bool writesReadLines = false);
    void endRun(std::shared_ptr<morvane::ui::CommandOutcome> outcome);
    // What may be used while a command runs on the worker, and what waits.
    void setRunning(bool running);
    void refreshSetupPreview();

    morvane::Survey& survey_;
    const std::string programFile_;
    std::unique_ptr<morvane::ui::MemoScreen> screen_;
    std::unique_ptr<morvane::ui::DialogBoxes> boxes_;
    std::unique_ptr<morvane::ui::MemoHistory> history_;
    std::unique_ptr<morvane::ui::SaveAsDialog> saveAs_;
    morvane::PositionNoteOnce positionNote_;
    TF_About* aboutBox_ = nullptr;
    Tf_setup* setupDialog_ = nullptr;
    std::unique_ptr<morvane::ui::TF_FlightCheck> flightCheck_;
    bool placed_ = false;
    std::unique_ptr<morvane::ui::CommandWorker> worker_;
    std::unique_ptr<morvane::ui::CommandSlot> runSlot_;
    std::function<void()> afterRun_;
    QPointer<QWidget> focusBeforeRun_;
    bool closeAfterRun_ = false;
    bool writesReadLines_ = false;
};

// "【Morvane】无人机照片POS数据处理 V1.2"
QString mainWindowCaption();
