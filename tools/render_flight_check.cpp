// Renders the README's picture of the flight-check window (flight-check.png): 日志文件 with
// the log, 快速读取, 核对, a pair selected in the table. Offscreen or under Xvfb.
// Usage: render_flight_check OUT_PNG LOG
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>

#include "core/flightlog/message_format.h"
#include "core/platform/codec.h"
#include "core/survey.h"
#include "ui/U_Morvane_main.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/memo_screen.h"
#include "ui/modal_runner.h"

namespace {

// Until the fast read keeps its lines and the log's formats itself, they are taken here as
// it would: the kept lines are the working text it left, the formats the log's FMT lines.
void keepWhatTheFastReadSaw(morvane::Survey& survey, const QString& log, TF_log_Main& w) {
    if (!survey.ReadLines.empty()) return;
    survey.ReadLines = morvane::ui::memoBytes(*w.Memo1);
    std::ifstream in(QFile::encodeName(log).toStdString(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto f = morvane::parseFmtLine(line)) survey.LogFormats.define(*f);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_flight_check OUT_PNG LOG\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString log = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QTemporaryDir exeDir;  // the settings file lands here, beside nothing else
    QStringList errors;
    morvane::ui::setModalAnswerer([&](QDialog& d) {
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->selectFile(log);
            return int(QDialog::Accepted);
        }
        if (auto* m = qobject_cast<QMessageBox*>(&d); m && m->icon() == QMessageBox::Critical) errors << m->text();
        return int(QMessageBox::Ok);
    });

    morvane::Survey survey;
    TF_log_Main w(survey, QFile::encodeName(exeDir.filePath(QStringLiteral("P_Morvane"))).toStdString());
    w.show();
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QTest::mouseClick(w.BT_Fast, Qt::LeftButton);
    keepWhatTheFastReadSaw(survey, log, w);
    QTest::mouseClick(w.bt_Check, Qt::LeftButton);
    morvane::ui::TF_FlightCheck* check = w.flightCheck();
    if (!check || !QTest::qWaitFor([&] { return !check->running(); }, 60000) || !check->report()) {
        std::fprintf(stderr, "render_flight_check: the check gave no report: %s\n", qPrintable(errors.join(QLatin1Char(' '))));
        return 1;
    }
    check->resize(900, 640);
    if (!QTest::qWaitForWindowExposed(check)) return 1;
    // A short flight may be ambiguous: then the picture shows the first candidate chosen.
    if (check->report()->ambiguous) check->pickCandidate(0);
    // The fourth row, the second pair after the unmatched ones here: the three views follow it.
    check->Table->selectRow(std::min(4, check->Table->model()->rowCount() - 1));
    QTest::qWait(200);
    if (!check->grab().save(out)) {
        std::fprintf(stderr, "render_flight_check: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
