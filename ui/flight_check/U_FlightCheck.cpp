/*
 * Runs a flight check and shows its report as a summary, a table, a timeline and a map, with
 * buttons that act on it. runCheck hands a copy of the survey to worker_; the outcome passes
 * through showOutcome to draw, which gives the one report in shown_ to the views. An ambiguous
 * outcome blocks pairing, export and geotagging until pickCandidate draws a preview in its place.
 * Timeline, map and table are tied together by selection_, so a row picked in one is followed in
 * the others. Photos are written through geotag_, first as a plan to preview and then, once
 * accepted, for real.
 */
#include "ui/flight_check/U_FlightCheck.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/check/ppk_outputs.h"
#include "core/platform/native_path.h"
#include "ui/flight_check/candidates_panel.h"
#include "ui/flight_check/check_colours.h"
#include "ui/flight_check/export_dialog.h"
#include "ui/flight_check/flight_summary.h"
#include "core/geotag/photo_journal.h"
#include "ui/flight_check/geotag_dialog.h"
#include "ui/flight_check/flight_table_model.h"
#include "ui/flight_check/map_widget.h"
#include "ui/flight_check/ppk_events_run.h"
#include "ui/flight_check/timeline_widget.h"
#include "ui/form_window.h"
#include "ui/exception_handler.h"
#include "ui/cp936_text.h"
#include "ui/message_boxes.h"
#include "ui/modal_runner.h"
#include "ui/window_texts.h"

namespace morvane::ui {
namespace {

// Auto-default lets Enter press the button that has the focus, which a plain QPushButton outside a
// dialog would leave to the space bar.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(true);
    return b;
}

}  // namespace

// Builds and wires everything, but the window stays hidden until runCheck shows it. The button
// handlers run through runGuarded, since an exception must not pass through Qt's signal delivery.
TF_FlightCheck::TF_FlightCheck(FlightCheckCalls calls, QWidget* parent)
    : QWidget(parent, Qt::Window), calls_(std::move(calls)), worker_(this), geotag_(this), selection_(this) {
    setObjectName(QStringLiteral("F_FlightCheck"));
    setWindowTitle(FlightCheckTexts::tr("核对飞行"));
    setFont(formFont());
    // Only the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Wide enough that the table shows every column up to Alt beside the map.
    resize(1260, 680);

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setTextFormat(Qt::PlainText);
    Summary->setWordWrap(true);
    QFont bold = Summary->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    Summary->setFont(bold);

    Candidates = new CandidatesPanel(this);
    Candidates->setObjectName(QStringLiteral("Candidates"));
    Candidates->onPick = [this](int i) { runGuarded([&] { pickCandidate(i); }); };
    // Shown again by showOutcome when a report is ambiguous.
    Candidates->hide();

    Timeline = new TimelineWidget(selection_, this);
    Timeline->setObjectName(QStringLiteral("Timeline"));
    Timeline->setFixedHeight(120);

    model_ = new FlightTableModel(this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // Sorting compares what the model returns for this role instead of the text displayed in the
    // cells.
    proxy_->setSortRole(FlightTableModel::kSortRole);
    Table = new QTableView(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setModel(proxy_);
    Table->setSortingEnabled(true);
    // Unsorted at first: the model's own order, unmatched rows on top.
    Table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Column -1 returns the proxy to the source order. It has to follow setSortingEnabled, which
    // sorts at once by the header's current section.
    proxy_->sort(-1);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(18);
    Table->horizontalHeader()->setStretchLastSection(true);

    Map = new MapWidget(selection_, this);
    Map->setObjectName(QStringLiteral("Map"));

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->addWidget(Table);
    split_->addWidget(Map);
    split_->setStretchFactor(0, 3);
    split_->setStretchFactor(1, 2);
    split_->setSizes({900, 340});
    // The signal comes from dragging the divider, not from setSizes, so fitTableWidth can set the
    // sizes itself without ending its own automatic fitting.
    connect(split_, &QSplitter::splitterMoved, this, [this] { splitMoved_ = true; });

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setFormat(FlightCheckTexts::tr("读取照片 %v/%m"));
    bt_Cancel = button(this, "bt_Cancel", FlightCheckTexts::tr("取消"));
    Note = new QLabel(this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setTextFormat(Qt::PlainText);
    Note->setWordWrap(true);
    bt_LoadEvents = button(this, "bt_LoadEvents", FlightCheckTexts::tr("载入PPK事件…"));
    bt_LoadEvents->setToolTip(FlightCheckTexts::tr("以PPK解算的事件(RTKLIB .pos)作触发点再核对：位置、精度取自事件"));
    bt_Pair = button(this, "bt_Pair", FlightCheckTexts::tr("按时间配对"));
    bt_Pair->setToolTip(FlightCheckTexts::tr("按时间把照片和触发行配对，替换文本框的内容(未配对的行略去)"));
    bt_Export = button(this, "bt_Export", FlightCheckTexts::tr("导出…"));
    bt_Export->setToolTip(FlightCheckTexts::tr("导出摄影测量软件可导入的文件"));
    bt_Geotag = button(this, "bt_Geotag", FlightCheckTexts::tr("写入照片…"));
    bt_Geotag->setToolTip(FlightCheckTexts::tr("把每张配对照片的位置和时间写入它的副本或照片本身(EXIF GPS)"));
    bt_Undo = button(this, "bt_Undo", FlightCheckTexts::tr("撤销写入"));
    bt_Undo->setToolTip(FlightCheckTexts::tr("按日志把就地写入的照片逐字节恢复原样"));
    bt_Undo->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Progress);
    bottom->addWidget(bt_Cancel);
    bottom->addWidget(Note, 1);
    bottom->addWidget(bt_LoadEvents);
    bottom->addWidget(bt_Pair);
    bottom->addWidget(bt_Export);
    bottom->addWidget(bt_Geotag);
    bottom->addWidget(bt_Undo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Summary);
    layout->addWidget(Candidates);
    layout->addWidget(Timeline);
    layout->addWidget(split_, 1);
    layout->addLayout(bottom);

    setUpKeyboard();

    connect(bt_Pair, &QPushButton::clicked, this, [this] { runGuarded([this] { bt_PairClick(); }); });
    connect(bt_Export, &QPushButton::clicked, this, [this] { runGuarded([this] { bt_ExportClick(); }); });
    connect(bt_LoadEvents, &QPushButton::clicked, this, [this] { runGuarded([this] { bt_LoadEventsClick(); }); });
    connect(bt_Geotag, &QPushButton::clicked, this, [this] { runGuarded([this] { bt_GeotagClick(); }); });
    connect(bt_Undo, &QPushButton::clicked, this, [this] { runGuarded([this] { bt_UndoClick(); }); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { runGuarded([this] { bt_CancelClick(); }); });
    connect(&selection_, &FlightSelection::changed, this, [this] { followSelection(); });
    // One half of a loop: a new current row goes to selection_, whose change calls
    // followSelection. That leaves the table's current row alone when it already matches, so the
    // two do not drive each other.
    connect(Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // The index is in view order, which differs from the model's once a column is sorted,
        // hence rowAtView. It is invalid when the table loses its current row.
        if (current.isValid()) selection_.select(rowAtView(current.row()));
    });

    worker_.onProgress = [this](int done, int total) {
        // A maximum of 0 would turn the bar into a busy indicator, so a run with no photos shows 0
        // of 1 instead.
        Progress->setMaximum(std::max(total, 1));
        Progress->setValue(done);
    };
    worker_.onDone = [this](CheckOutcome outcome) { runGuarded([&] { showOutcome(std::move(outcome)); }); };
    worker_.onCancelled = [this] { endRunWithout(); };
    worker_.onFailed = [this](std::exception_ptr failure) {
        // Leaves the running state first, so that the window is back in order while the error box
        // is open.
        endRunWithout();
        handleException(failure);
    };

    // Must come after worker_.onProgress is set; both kinds of run then drive the one bar in the
    // same way.
    geotag_.onProgress = worker_.onProgress;
    geotag_.onFailed = [this](std::exception_ptr failure) {
        setRunning(false);
        // writeCopies changes the bar's text for its run, and a failed run never reaches the
        // onDone that would put it back.
        Progress->setFormat(FlightCheckTexts::tr("读取照片 %v/%m"));
        handleException(failure);
    };

    setRunning(false);
    updateButtons();
}

TF_FlightCheck::~TF_FlightCheck() = default;

void TF_FlightCheck::setUpKeyboard() {
    // The table is one stop (the arrows move in it), then the timeline, the map and the
    // buttons (按时间配对, 导出…, the geotag's); in the timeline and the map the arrows step through the table's rows.
    Table->setTabKeyNavigation(false);
    for (QWidget* w : {static_cast<QWidget*>(Timeline), static_cast<QWidget*>(Map)}) {
        // Keys reach only a widget that can hold the focus. StrongFocus takes it by Tab and by
        // click, and the filter then sees the arrows before the widget does.
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this);
    }
    setTabOrder(Table, Timeline);
    setTabOrder(Timeline, Map);
    setTabOrder(Map, bt_Pair);
    setTabOrder(bt_Pair, bt_Export);
    setTabOrder(bt_Export, bt_Geotag);
    setTabOrder(bt_Geotag, bt_LoadEvents);
    // Esc closes the window, as its close button does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] { close(); });
}

// Turns the arrow keys in the timeline and the map into a move of the table's current row, which
// reaches both widgets again through selection_. Other events and other keys go on as usual.
bool TF_FlightCheck::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != Timeline && watched != Map))
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : key == Qt::Key_Right || key == Qt::Key_Down ? 1 : 0;
    // An empty table must stop here: the upper bound for clamp below would be -1, under its lower
    // bound 0, which std::clamp does not allow.
    if (step == 0 || proxy_->rowCount() == 0) return QWidget::eventFilter(watched, event);
    // Without a current row either direction starts at row 0. Otherwise the step is taken in view
    // order and held at the ends: Up in row 0 gives -1 and stays at 0, Down in row 9 of 10 gives
    // 10 and stays at 9.
    const int at = Table->currentIndex().isValid() ? Table->currentIndex().row() + step : 0;
    Table->selectRow(std::clamp(at, 0, proxy_->rowCount() - 1));
    return true;
}

// show() arrives here too, so the window is placed before the base class maps it and does not jump
// after it appears.
void TF_FlightCheck::setVisible(bool visible) {
    if (visible && !placed_) {
        // The first showing: in the middle of the screen; later ones keep the user's place.
        placed_ = true;
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
    }
    QWidget::setVisible(visible);
}

// Closing the window also asks a run under way to stop, whether it is a check or a geotag run.
void TF_FlightCheck::closeEvent(QCloseEvent* event) {
    worker_.cancel();
    geotag_.cancel();
    QWidget::closeEvent(event);
}

// Brings the window to the front in either case, but a request made while a check is running is
// dropped and the running one goes on.
void TF_FlightCheck::runCheck(const Survey& survey, const check::CheckOptions& options) {
    QWidget::show();
    raise();
    activateWindow();
    if (worker_.running()) return;
    // The check goes on after this call returns, so it gets a copy of the survey that later
    // commands of the main window cannot change.
    auto snapshot = std::make_shared<const Survey>(survey);
    lastSurvey_ = snapshot;
    // The work captures copies and shared pointers, not this, so it reads none of the window's
    // members while it runs.
    const FlightCheckCalls calls = calls_;
    Progress->setMaximum(0);  // busy until the photo count is known
    Progress->setValue(0);
    setRunning(true);
    worker_.start([calls, snapshot, options](const check::CheckProgress& progress) {
        return runFlightCheck(calls, snapshot, options, progress);
    });
}

// Only asks for the stop. The window is put back later, for a check by endRunWithout through
// onCancelled.
void TF_FlightCheck::bt_CancelClick() {
    worker_.cancel();
    geotag_.cancel();
}

// Ends a check that was cancelled or failed. outcome_ and shown_ are left as they were, so an
// earlier report stays on screen and can still be used.
void TF_FlightCheck::endRunWithout() {
    setRunning(false);
    // Nothing drawn before: there is nothing for the window to show.
    if (!shown_) hide();
}

// The argument governs only the bar and 取消. updateButtons takes its state from running() and
// worker_.running(), not from here.
void TF_FlightCheck::setRunning(bool running) {
    Progress->setVisible(running);
    bt_Cancel->setVisible(running);
    updateButtons();
}

// Takes over a finished check. outcome_ and picked_ must be set before draw, because draw ends in
// updateButtons, which asks blocked() about both.
void TF_FlightCheck::showOutcome(CheckOutcome outcome) {
    setRunning(false);
    outcome_ = std::move(outcome);
    // A pick is an index into the previous candidates; kept, it would unblock a new ambiguous
    // report that nobody has decided on.
    picked_ = -1;
    Candidates->setVisible(outcome_.report && outcome_.report->ambiguous);
    if (outcome_.report && outcome_.report->ambiguous)
        Candidates->setCandidates(outcome_.report->candidates, outcome_.previews);
    Note->setText(outcome_.events ? eventsNote() : editedNote());
    // An ambiguous report is drawn as well, so there is something to look at before a candidate is
    // picked. A null report empties the views.
    draw(outcome_.report);
}

// candidate indexes outcome_.previews; without a report or outside that range the call does
// nothing. picked_ is set before draw so that the buttons are unblocked there.
void TF_FlightCheck::pickCandidate(int candidate) {
    if (!outcome_.report || candidate < 0 || candidate >= static_cast<int>(outcome_.previews.size())) return;
    picked_ = candidate;
    // Only the chosen button is disabled, so the pick can be changed: with 1 picked out of three,
    // button 1 reads 已选用 and buttons 0 and 2 can be pressed again.
    for (int i = 0; i < static_cast<int>(Candidates->pickButtons.size()); ++i) {
        Candidates->pickButtons[static_cast<size_t>(i)]->setEnabled(i != candidate);
        Candidates->pickButtons[static_cast<size_t>(i)]->setText(i == candidate ? FlightCheckTexts::tr("已选用") : FlightCheckTexts::tr("选用"));
    }
    // From here shown_ is the preview, which pairing, export and geotagging use, while
    // outcome_.report stays the ambiguous one.
    draw(outcome_.previews[static_cast<size_t>(candidate)]);
}

// Gives all views the same report, or empties them on null. shown_ is set first because showUndo,
// updateButtons and blocked read it.
void TF_FlightCheck::draw(std::shared_ptr<const check::FlightReport> report) {
    shown_ = std::move(report);
    // The selected row belongs to the old report, so it is dropped before the views get the new
    // one.
    selection_.clear();
    // A sort chosen for the last report is undone, which brings the model's own order back.
    Table->sortByColumn(-1, Qt::AscendingOrder);
    model_->setReport(shown_);
    Timeline->setReport(shown_);
    Map->setReport(shown_);
    if (shown_) {
        Summary->setText(summaryText(*shown_));
        QPalette pal = Summary->palette();
        pal.setColor(QPalette::WindowText, summaryColour(*shown_));
        Summary->setPalette(pal);
    } else {
        Summary->clear();
    }
    // Comes before fitTableWidth, which measures the header's total length.
    Table->resizeColumnsToContents();
    fitTableWidth();
    // The table opens at the first row that went wrong (they come first, unless sorted).
    Table->scrollToTop();
    // If every row is matched, the loop finds nothing and the table stays at its top.
    for (int row = 0; row < proxy_->rowCount(); ++row)
        if (!rowAtView(row).matched()) {
            Table->scrollTo(proxy_->index(row, 0), QAbstractItemView::PositionAtTop);
            break;
        }
    showUndo();
    updateButtons();
}

// The undo button depends on a journal file in the shown report's photo folder. It is looked up
// again after a draw, a write and an undo, since the file may have come or gone. An empty folder
// is ruled out first, as the path would otherwise start at the root.
void TF_FlightCheck::showUndo() {
    const bool journal = shown_ && !shown_->photoFolder.empty() &&
                         QFile::exists(QFile::decodeName(QByteArray::fromStdString(shown_->photoFolder + "/" + geotag::kJournalName)));
    bt_Undo->setVisible(journal);
}

void TF_FlightCheck::fitTableWidth() {
    // Until the user moves the divider: the table as wide as its columns, the map the rest,
    // but never narrower than kMapLeast.
    constexpr int kMapLeast = 260;
    // A hidden window's splitter may not have its final width yet, so there is nothing sound to
    // divide.
    if (splitMoved_ || !isVisible()) return;
    const int total = split_->width() - split_->handleWidth();
    const int need = Table->horizontalHeader()->length() + Table->verticalScrollBar()->sizeHint().width() + 2 * Table->frameWidth();
    // With total 1200, a need of 700 leaves the map 500, while a need of 1000 is cut to 940 and
    // leaves it 260. With total 200 the difference is negative, so the table gets 0 and the map
    // all of it.
    const int table = std::max(0, std::min(need, total - kMapLeast));
    split_->setSizes({table, total - table});
}

// True while there is no report to act on, or while an ambiguous one waits for a pick. The click
// handlers ask it again and do not rely on the buttons being disabled.
bool TF_FlightCheck::blocked() const {
    if (!shown_) return true;
    return outcome_.report && outcome_.report->ambiguous && picked_ < 0;
}

// Lets the owner hold back pairing alone; export and geotagging do not touch the working text and
// stay available.
void TF_FlightCheck::setPairingWaits(bool waits) {
    pairingWaits_ = waits;
    updateButtons();
}

void TF_FlightCheck::updateButtons() {
    // At least one matched photo is needed, since pairing, export and geotagging would otherwise
    // have nothing to work on. Undo and loading events do not depend on it.
    const bool ready = !running() && !blocked() && shown_ && shown_->matched > 0;
    bt_Pair->setEnabled(ready && !pairingWaits_);
    bt_Export->setEnabled(ready);
    bt_LoadEvents->setEnabled(!worker_.running());
    bt_Geotag->setEnabled(ready);
    bt_Undo->setEnabled(!running());
}

QString TF_FlightCheck::editedNote() const {
    // textEdited is an optional callback; if it is not set, the text counts as unedited and the
    // note stays empty.
    if (textEdited && textEdited())
        return FlightCheckTexts::tr("文本框已不是快速读取时的内容: 按时间配对取快速读取时的行，文本框中的修改不计入。");
    return {};
}

// Searches the model's rows and maps the hit to its place in the sorted view: a row at source 5
// that sorts to the top gives 0. Gives -1 for a row the model does not hold.
int TF_FlightCheck::viewRowOf(const FlightRow& row) const {
    const auto& rows = model_->rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<size_t>(i)] == row) return proxy_->mapFromSource(model_->index(i, 0)).row();
    return -1;
}

// The inverse of viewRowOf. A view row outside the table gives a default FlightRow instead of an
// index past the end of rows().
FlightRow TF_FlightCheck::rowAtView(int viewRow) const {
    const QModelIndex source = proxy_->mapToSource(proxy_->index(viewRow, 0));
    if (!source.isValid()) return {};
    return model_->rows()[static_cast<size_t>(source.row())];
}

void TF_FlightCheck::followSelection() {
    // The table follows a pick on the map or the timeline; its own pick lands here too.
    if (!selection_.hasSelection()) {
        Table->clearSelection();
        return;
    }
    const int row = viewRowOf(selection_.current());
    if (row < 0) return;
    // selectRow makes the row current and so reports back to selection_; comparing first ends that
    // round trip.
    if (Table->currentIndex().row() != row) Table->selectRow(row);
    Table->scrollTo(proxy_->index(row, 0));
}

void TF_FlightCheck::bt_PairClick() {
    if (blocked() || !shown_ || pairingWaits_) return;
    // Asked before onReplaceText, because afterwards the text area no longer holds what the user
    // may have edited. A check from events carries no such note.
    const QString edited = outcome_.events ? QString() : editedNote();
    // The lines come from the survey copy of the check, not from the text area, or from the events
    // when those were the triggers.
    std::string text = outcome_.events ? eventPairText(shownEvents()) : calls_.pair(*outcome_.survey, *shown_);
    if (onReplaceText) onReplaceText(std::move(text));
    // With 120 triggers and 117 matched, the note reports 3 lines left out.
    const int left = static_cast<int>(shown_->triggers.size()) - shown_->matched;
    QString note = FlightCheckTexts::tr("已按时间配对 %1 行，略去 %2 行未配对的触发行。").arg(shown_->matched).arg(left);
    if (!edited.isEmpty()) note += QLatin1Char(' ') + edited;
    Note->setText(note);
}

void TF_FlightCheck::bt_ExportClick() {
    if (blocked() || !shown_) return;
    // The photos' folder: where the photogrammetry package will look for them too.
    const QString folder = QFile::decodeName(QByteArray::fromStdString(
        shown_->photoFolder.empty() ? outcome_.survey->LogDir : shown_->photoFolder));
    // Stands in when the check has no accuracies. It is a named local because logAccuracies may
    // refer to it until the function returns.
    const check::GpsAccuracyLog none;
    const check::GpsAccuracyLog& logAccuracies = outcome_.accuracies ? *outcome_.accuracies : none;
    // Worked out before the dialog, which displays it, and used again in the closing note.
    const QString accuracy = accuracyCaption(outcome_.events ? check::eventAccuracies(shownEvents())
                                                             : check::accuracyForTriggers(*outcome_.survey, *shown_, std::nullopt, logAccuracies));
    auto choice = askExport(this, folder, accuracy);
    if (!choice) return;
    // The dialog is given only the caption, so the accuracies themselves are added to its options
    // here.
    choice->options.gpsAccuracies = outcome_.accuracies;
    const check::ExportResult result = outcome_.events ? check::exportEvents(shownEvents(), choice->options)
                                                       : calls_.exportPairs(*outcome_.survey, *shown_, choice->options);
    // A failure while the bytes are made skips this call, and a failure here skips the note, so
    // the note never reports an export that threw.
    writeExportFile(*outcome_.survey, shown_->photoFolder, choice->path, result.bytes);
    // The path goes in through the arg overload that fills several places in one pass, so a "%3"
    // inside a file name is not taken for a placeholder.
    Note->setText(FlightCheckTexts::tr("已导出 %1 张照片的位置到 %2 (高程：%3；坐标系：%4；精度：%5)")
                      .arg(shown_->matched)
                      .arg(choice->path, heightCaption(result.datum), QString::fromStdString(result.system),
                           result.accuracyWritten ? accuracy : FlightCheckTexts::tr("未写入")));
}

// Starts the first of two passes: this one is run with true and only feeds the preview, and
// accepting the preview starts writeCopies. Refused during a run, because geotag_ has a single
// onDone that a second start would replace.
void TF_FlightCheck::bt_GeotagClick() {
    if (blocked() || !shown_ || running()) return;
    // Beside the photo folder: the copies may not go into it.
    const QString photos = QFile::decodeName(QByteArray::fromStdString(shown_->photoFolder));
    const check::GpsAccuracyLog none;
    GeotagModeDialog mode(this, accuracyCaption(check::accuracyForTriggers(
                                    *outcome_.survey, *shown_, std::nullopt, outcome_.accuracies ? *outcome_.accuracies : none)));
    if (runModal(mode) != QDialog::Accepted) return;
    // In place: the empty folder.
    const std::optional<std::string> folder = mode.inPlace() ? std::optional<std::string>("") : askCopiesFolder(this, photos + QStringLiteral("/.."));
    if (!folder) return;
    // Held in locals for the capture, so that the work does not read the window's members.
    const auto survey = outcome_.survey;
    const auto report = shown_;
    const std::string target = *folder;
    geotag_.onDone = [this, target](geotag::CopyRun plan) {
        // Ends the running state before the preview opens, as the dialog may stay open for long.
        setRunning(false);
        GeotagPreview preview(plan, target, this);
        if (runModal(preview) != QDialog::Accepted) return;
        writeCopies(target);
    };
    const FlightCheckCalls calls = calls_;
    Progress->setMaximum(0);
    geotag_.start([calls, survey, report, target](const geotag::CopyProgress& p) { return calls.geotag(*survey, *report, target, true, p); });
    setRunning(true);
}

// The second pass, run with false. Its closing note and summary count what was written, and an
// empty folder selects the wording for photos written in place.
void TF_FlightCheck::writeCopies(const std::string& folder) {
    geotag_.onDone = [this, folder](geotag::CopyRun run) {
        setRunning(false);
        Progress->setFormat(FlightCheckTexts::tr("读取照片 %v/%m"));
        Note->setText(folder.empty() ? FlightCheckTexts::tr("已就地写入 %1 张照片。").arg(run.written())
                                     : FlightCheckTexts::tr("已写入 %1 张照片的副本。").arg(run.written()));
        // The run may have left a journal in the photo folder, which makes 撤销写入 available.
        showUndo();
        messageBox(toCp936(geotagSummary(run, folder)), toCp936(FlightCheckTexts::tr("写入照片")), 0x40);
    };
    const FlightCheckCalls calls = calls_;
    const auto survey = outcome_.survey;
    const auto report = shown_;
    Progress->setMaximum(0);
    Progress->setValue(0);
    // Put back by onDone above, or by onFailed if the run fails, since checks use the same bar.
    Progress->setFormat(FlightCheckTexts::tr("写入照片 %v/%m"));
    geotag_.start([calls, survey, report, folder](const geotag::CopyProgress& p) { return calls.geotag(*survey, *report, folder, false, p); });
    setRunning(true);
}

// Needs only the photo folder of the shown report, so it does not ask blocked() and works on an
// ambiguous report too.
void TF_FlightCheck::bt_UndoClick() {
    if (!shown_ || running()) return;
    const std::string folder = shown_->photoFolder;
    geotag_.onDone = [this](geotag::CopyRun run) {
        setRunning(false);
        // Looks for the journal again, so the button goes away if the undo removed it.
        showUndo();
        Note->setText(FlightCheckTexts::tr("已恢复 %1 张照片。").arg(run.written()));
        messageBox(toCp936(undoSummary(run)), toCp936(FlightCheckTexts::tr("撤销写入")), 0x40);
    };
    const FlightCheckCalls calls = calls_;
    // The work below ignores its progress argument, so the bar stays a busy indicator until
    // onDone.
    Progress->setMaximum(0);
    geotag_.start([calls, folder](const geotag::CopyProgress&) { return calls.undo(folder); });
    setRunning(true);
}

}  // namespace morvane::ui
