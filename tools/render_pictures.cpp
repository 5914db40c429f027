// Renders the pictures of the README into a folder: the main window after a fast read of a
// log (main-window.png); the settings dialog after 按名称选位置姿态, its preview on that
// log's first trigger line under the names of its FMT line (settings-dialog.png); the About
// box (about-box.png); and the flight-check window on a flight with photos, a pair selected
// in the table (flight-check.png). Each in Chinese, then in English (main-window-en.png, ...).
// On a display with a window manager the two dialogs are taken with their frames;
// tools/render-pictures.sh runs it.
// Usage: render_pictures OUT_DIR LOG CHECK_LOG
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/survey/field_flag_table.h"
#include "core/flightlog/message_format.h"
#include "core/survey/survey.h"
#include "ui/U_About.h"
#include "ui/U_Morvane_main.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/memo_screen.h"
#include "ui/modal_runner.h"
#include "ui/pictures.h"
#include "ui/u_Setup.h"
#include "ui/window_language.h"

namespace {

std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool saved(const QPixmap& picture, const QString& path) {
    if (picture.save(path)) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

// A dialog shown as the user sees it, with the frame that the window manager drew, after
// what the user does in it once it is open.
bool savedWithFrame(morvane::ui::FormWindow& w, const QString& path, const std::function<void()>& act = {}) {
    w.showAndActivate();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    QTest::qWait(500);  // let the window manager draw the frame
    if (act) {
        act();
        QTest::qWait(200);
    }
    const QRect frame = w.frameGeometry();
    return saved(w.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()), path);
}

// 日志文件 answered with the log, then 快速读取.
void chooseAndRead(TF_log_Main& w, QString& answer, const QString& log) {
    answer = log;
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QTest::mouseClick(w.BT_Fast, Qt::LeftButton);
}

// The flight-check window after 日志文件, 快速读取 and 核对 on the log, a pair selected.
bool savedFlightCheck(const QString& exe, QString& answer, const QString& log, const QStringList& errors,
                      const QString& path) {
    morvane::Survey survey;
    TF_log_Main w(survey, nativePath(exe));
    w.show();
    chooseAndRead(w, answer, log);
    QTest::mouseClick(w.bt_Check, Qt::LeftButton);
    morvane::ui::TF_FlightCheck* check = w.flightCheck();
    if (!check || !QTest::qWaitFor([&] { return !check->running(); }, 60000) || !check->report()) {
        std::fprintf(stderr, "render_pictures: the check gave no report: %s\n", qPrintable(errors.join(QLatin1Char(' '))));
        return false;
    }
    if (!QTest::qWaitForWindowExposed(check)) return false;
    // A short flight may be ambiguous: then the picture shows the first candidate chosen.
    if (check->report()->ambiguous) check->pickCandidate(0);
    // The fourth row, the second pair after the unmatched ones here: the three views follow it.
    check->Table->selectRow(std::min(4, check->Table->model()->rowCount() - 1));
    QTest::qWait(200);
    return saved(check->grab(), path);
}

// The four pictures in the language installed; name gives each picture's file.
bool renderAll(const QString& exe, QString& answer, const QString& log, const QString& checkLog, const QStringList& errors,
               const std::function<QString(const char*)>& name) {
    bool ok = true;
    {
        morvane::Survey survey;
        TF_log_Main w(survey, nativePath(exe));
        w.show();
        ok = QTest::qWaitForWindowExposed(&w);
        chooseAndRead(w, answer, log);
        w.Memo1->setFocus();  // where the user goes next, not the button just clicked
        QTest::qWait(200);
        ok = ok && saved(w.grab(), name("main-window"));

        // The settings dialog as the main window opens it after that read, 按名称选位置姿态
        // clicked: its preview takes the first trigger line of the working text and the column
        // names of the log's FMT line.
        for (const morvane::FieldFlagSetting& flag : morvane::kFieldFlags) survey.CamSetV[flag.number] = flag.defaultValue;
        Tf_setup setup(survey);
        w.setSetupDialog(&setup);
        ok = ok && savedWithFrame(setup, name("settings-dialog"), [&] { QTest::mouseClick(setup.bt_ByName, Qt::LeftButton); });
        w.setSetupDialog(nullptr);
        setup.close();
    }
    TF_About about;
    ok = ok && savedWithFrame(about, name("about-box"));
    return ok && savedFlightCheck(exe, answer, checkLog, errors, name("flight-check"));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_pictures OUT_DIR LOG CHECK_LOG\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(morvane::ui::drawProgramIcon())));
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString log = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString checkLog = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    QDir().mkpath(out);
    QTemporaryDir exeDir;  // the settings file lands here, beside nothing else
    const QString exe = exeDir.filePath(QStringLiteral("P_Morvane"));

    // 日志文件 answered with the log of the moment, the tips box closed, errors kept.
    QString answer;
    QStringList errors;
    morvane::ui::setModalAnswerer([&](QDialog& d) {
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->selectFile(answer);
            return int(QDialog::Accepted);
        }
        if (auto* m = qobject_cast<QMessageBox*>(&d); m && m->icon() == QMessageBox::Critical) errors << m->text();
        return int(QMessageBox::Ok);
    });
    bool ok = true;
    struct Take {
        morvane::Language language;
        QString suffix;
    };
    for (const Take& take : {Take{morvane::Language::Chinese, QString()}, Take{morvane::Language::English, QStringLiteral("-en")}}) {
        morvane::ui::useWindowLanguage(take.language);
        const auto name = [&](const char* picture) {
            return out + QLatin1Char('/') + QLatin1String(picture) + take.suffix + QStringLiteral(".png");
        };
        ok = ok && renderAll(exe, answer, log, checkLog, errors, name);
    }
    morvane::ui::setModalAnswerer({});
    return ok ? 0 : 1;
}
