/*
 * Checks a PPK event file against a folder of photos and words the result. Both ways in ask for
 * the file, settle the photo folder and then meet in runEventCheck, which does the reading and
 * matching on the worker thread. The survey travels with the run as a shared snapshot, so the
 * events can also be compared with the log's trigger lines. The functions that describe the
 * finished check read outcome_, so they need one that holds events.
 */
#include "ui/flight_check/ppk_events_run.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include "core/check/ppk_outputs.h"
#include "core/platform/codec.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/modal_runner.h"
#include "ui/window_texts.h"

namespace morvane::ui {

std::string eventPairText(const check::EventCheck& events) {
    const std::string lf = check::pairEventsByTime(events, {});
    std::string crlf;
    // Reserves room for one CR per 40 bytes; with shorter lines the string simply grows further.
    crlf.reserve(lf.size() + lf.size() / 40);
    for (const char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // The code page conversion comes last, on the complete UTF-8 text, so the loop above need not
    // deal with two-byte characters.
    return utf8ToCp936(crlf);
}

void TF_FlightCheck::runEventCheck(const Survey& survey, const std::string& eventFile, const std::string& photoDir) {
    QWidget::show();
    raise();
    activateWindow();
    // A request made during a run brings the window to the front but is otherwise dropped, leaving
    // that run and lastSurvey_ as they are.
    if (worker_.running()) return;
    // The worker reads its own copy, since the caller's survey may be gone before the run ends.
    // lastSurvey_ shares it, so the next bt_LoadEventsClick starts from the same survey.
    auto snapshot = std::make_shared<const Survey>(survey);
    lastSurvey_ = snapshot;
    // Qt shows a busy bar when minimum and maximum are both 0, which suits a run whose length is
    // not yet known.
    Progress->setMaximum(0);
    Progress->setValue(0);
    setRunning(true);
    worker_.start([snapshot, eventFile, photoDir](const check::CheckProgress& progress) {
        const check::PpkEventFile file = check::readPpkEventFile(eventFile);
        check::EventCheckOptions options;
        options.photoDir = photoDir;
        auto events = std::make_shared<check::EventCheck>(check::checkEvents(file, options, progress));
        // The path is in the native encoding; the bare name is kept as UTF-8, which eventsNote
        // reads back.
        events->fileName = QFileInfo(QFile::decodeName(QByteArray::fromStdString(eventFile))).fileName().toStdString();
        // The log's trigger lines, when a fast read kept any: which shots the receiver missed.
        if (!snapshot->ReadLines.empty()) events->log = check::compareWithLog(file.events, *snapshot);
        CheckOutcome out;
        out.survey = snapshot;
        out.report = std::make_shared<const check::FlightReport>(events->report);
        // An ambiguous clock offset gets one preview per candidate, in the candidates' order,
        // matched here so that the UI thread need not do it.
        if (out.report->ambiguous)
            for (const check::OffsetCandidate& c : out.report->candidates)
                out.previews.push_back(std::make_shared<const check::FlightReport>(check::matchFlight(*out.report, c.offset)));
        out.events = std::move(events);
        return out;
    });
}

namespace {

QString decoded(const std::string& nativePath) { return QFile::decodeName(QByteArray::fromStdString(nativePath)); }

// The event file, through the program's modal runner; empty when cancelled.
std::string askEventFile(QWidget* parent, const QString& caption, const std::string& from) {
    QFileDialog dialog(parent, caption);
    dialog.setObjectName(QStringLiteral("EventFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({FlightCheckTexts::tr("PPK 事件 (*.pos *.txt *.csv)"), FlightCheckTexts::tr("所有文件 (*)")});
    if (!from.empty()) dialog.setDirectory(decoded(from));
    // An empty path stands for a cancelled dialog, and the callers stop on it.
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

std::string askPhotoFolder(QWidget* parent, const std::string& from) {
    QFileDialog dialog(parent, FlightCheckTexts::tr("核对：选择照片文件夹"));
    dialog.setObjectName(QStringLiteral("PhotoFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!from.empty()) dialog.setDirectory(decoded(from));
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace

void TF_FlightCheck::bt_LoadEventsClick() {
    // A copy, because runEventCheck replaces lastSurvey_. Without an earlier check a default
    // Survey takes its place.
    const Survey survey = lastSurvey_ ? *lastSurvey_ : Survey{};
    const std::string file = askEventFile(this, FlightCheckTexts::tr("载入PPK事件"), survey.LogDir);
    if (file.empty()) return;
    // The photos of the check shown, else the log's folder, else the user's pick.
    std::string folder = shown_ && !shown_->photoFolder.empty() ? shown_->photoFolder : survey.LogDir;
    if (folder.empty()) folder = askPhotoFolder(this, QFileInfo(decoded(file)).absolutePath().toStdString());
    if (folder.empty()) return;
    runEventCheck(survey, file, folder);
}

void TF_FlightCheck::askEventsAndPhotos(const Survey& survey) {
    // The dialogs hang on the parent widget, as this window may stay hidden until runEventCheck
    // shows it.
    const std::string file = askEventFile(parentWidget(), FlightCheckTexts::tr("核对：选择PPK事件文件"), {});
    if (file.empty()) return;
    const std::string folder = askPhotoFolder(parentWidget(), QFile::encodeName(QFileInfo(decoded(file)).absolutePath()).toStdString());
    if (folder.empty()) return;
    runEventCheck(survey, file, folder);
}

// Joins the events of the run with the report now on display, in a copy that leaves outcome_
// unchanged. Both outcome_.events and shown_ must be set.
check::EventCheck TF_FlightCheck::shownEvents() const {
    check::EventCheck e = *outcome_.events;
    e.report = *shown_;
    return e;
}

QString TF_FlightCheck::eventsNote() const {
    const check::EventCheck& e = *outcome_.events;
    // The total includes the events left out of pairing: 118 usable and 2 left out read as 120,
    // followed by a clause about the 2.
    QString note = FlightCheckTexts::tr("PPK事件 %1：%2 个，取固定解").arg(QString::fromStdString(e.fileName)).arg(e.events.size() + e.leftOut.size());
    if (!e.leftOut.empty()) note += FlightCheckTexts::tr("，%1 个低于固定解未配对").arg(e.leftOut.size());
    // log is set when the survey had trigger lines to compare with, so the clause is missing
    // rather than showing zeros.
    if (e.log)
        note += FlightCheckTexts::tr("；与日志触发行比对：%1 行未被接收机标记，%2 个事件无触发行")
                    .arg(e.log->unmarked.size())
                    .arg(e.log->withoutTrigger.size());
    return note + FlightCheckTexts::tr("。");
}

}  // namespace morvane::ui
