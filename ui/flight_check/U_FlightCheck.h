#pragma once
// The flight-check window F_FlightCheck: the summary line, the candidates when the clock
// offset is ambiguous, the timeline, the table and the map of one check, and the buttons
// 按时间配对, 导出… and 写入照片…. It draws the core's report and computes nothing of its own; the
// check runs on a worker thread with a progress bar and a cancel button. One instance,
// not modal; closing it only hides it, and it keeps its size and place for the next showing.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "core/check/flight_check.h"
#include "core/survey/survey.h"
#include "ui/flight_check/check_worker.h"
#include "ui/flight_check/flight_check_calls.h"
#include "ui/flight_check/flight_selection.h"
#include "ui/flight_check/geotag_worker.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;

namespace morvane::ui {

class CandidatesPanel;
class FlightTableModel;
class MapWidget;
class TimelineWidget;

class TF_FlightCheck : public QWidget {
public:
    explicit TF_FlightCheck(FlightCheckCalls calls, QWidget* parent = nullptr);
    ~TF_FlightCheck() override;

    // Shows the window and runs the check on a copy of the survey as it stands.
    void runCheck(const Survey& survey, const check::CheckOptions& options = {});
    // Shows the window and runs the check with a PPK solution's events as the triggers, the
    // photos of photoDir (native), and the survey's kept trigger lines, when it has any, for
    // the comparison with the events (ui/flight_check/ppk_events_run.cpp).
    void runEventCheck(const Survey& survey, const std::string& eventFile, const std::string& photoDir);
    // 载入PPK事件…: asks for the event file, then checks again with the survey of the last run.
    void bt_LoadEventsClick();
    // 核对 without a log: asks for the event file and the photos' folder.
    void askEventsAndPhotos(const Survey& survey);

    // Draws what a check found (runCheck ends here on the UI thread).
    void showOutcome(CheckOutcome outcome);
    // The candidate the user chose when the offset is ambiguous.
    void pickCandidate(int candidate);

    void bt_PairClick();
    void bt_ExportClick();
    void bt_GeotagClick();
    void bt_UndoClick();
    void bt_CancelClick();

    bool running() const { return worker_.running() || geotag_.running(); }
    // While a command of the main window runs, 按时间配对 waits: it would replace the text.
    void setPairingWaits(bool waits);
    // The report drawn now (the chosen candidate's once one is picked); nullptr before any.
    const check::FlightReport* report() const { return shown_.get(); }
    // Pairing and export wait for a pick while the offset is ambiguous.
    bool blocked() const;
    FlightSelection& selection() { return selection_; }
    // The table row (in the view's order) that shows this row of the report; -1 if none.
    int viewRowOf(const FlightRow& row) const;
    FlightRow rowAtView(int viewRow) const;

    // 按时间配对 hands its text here: the main window makes it the working text.
    std::function<void(std::string cp936Text)> onReplaceText;
    // Whether the user edited the text area since the last command (the pairing takes the
    // lines as 快速读取 kept them, so the window says that the edits do not count).
    std::function<bool()> textEdited;

    QLabel* Summary = nullptr;
    CandidatesPanel* Candidates = nullptr;
    TimelineWidget* Timeline = nullptr;
    QTableView* Table = nullptr;
    MapWidget* Map = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* bt_Cancel = nullptr;
    QLabel* Note = nullptr;
    QPushButton* bt_LoadEvents = nullptr;
    QPushButton* bt_Pair = nullptr;
    QPushButton* bt_Export = nullptr;
    QPushButton* bt_Geotag = nullptr;
    QPushButton* bt_Undo = nullptr;  // shown while the photo folder has a geotagging journal

    void setVisible(bool visible) override;

protected:
    // Closing while the photos are read stops the read: nobody is left to look at it.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpKeyboard();
    void fitTableWidth();
    void draw(std::shared_ptr<const check::FlightReport> report);
    void setRunning(bool running);
    void followSelection();
    void endRunWithout();
    void updateButtons();
    QString editedNote() const;
    QString eventsNote() const;
    // The events' check with the report now shown (a picked candidate's).
    check::EventCheck shownEvents() const;

    FlightCheckCalls calls_;
    void writeCopies(const std::string& folder);
    void showUndo();
    CheckWorker worker_;
    GeotagWorker geotag_;
    FlightSelection selection_;
    CheckOutcome outcome_;
    std::shared_ptr<const check::FlightReport> shown_;
    int picked_ = -1;
    FlightTableModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QSplitter* split_ = nullptr;
    bool placed_ = false;
    std::shared_ptr<const Survey> lastSurvey_;  // the survey of the last run, for 载入PPK事件…
    bool splitMoved_ = false;
    bool pairingWaits_ = false;
};

}  // namespace morvane::ui
