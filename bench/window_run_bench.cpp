// The window while a command runs on a long text: 快速读取 (read), 提取POS (extract) or
// 加照片 (photos) in F_log_Main, from the click until the command has ended and its text can
// be scrolled and edited (painted). A 5 ms timer runs meanwhile; the longest time between two
// of its ticks is the longest stretch in which the window handled no event. The peak memory
// is the process's, after all runs, beside the bytes that the read kept.
//   window_run_bench LOG read|extract|photos RUNS
// prints: median-ms longest-stretch-ms (the worst of the runs) peak-MB kept-MB undo-history-MB
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/platform/native_path.h"
#include "core/survey/survey.h"
#include "ui/malloc_arena.h"
#include "ui/U_Morvane_main.h"
#include "ui/modal_runner.h"

namespace {

double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Until the window can take the user's edits again (at once for a command without a worker).
void untilIdle(TF_log_Main& w) {
    while (!w.BT_Fast->isEnabled() || w.Memo1->isReadOnly()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w.Memo1->viewport()->repaint();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    morvane::ui::shareOneMallocArena();  // as the program does
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: window_run_bench LOG read|extract|photos RUNS\n", stderr);
        return 2;
    }
    const std::string command = argv[2];
    const int runs = std::max(1, std::atoi(argv[3]));
    // The boxes on the way (the count question before 加照片, the notes) are answered "go on".
    morvane::ui::setModalAnswerer([](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        return box && box->buttons().size() > 1 ? int{QMessageBox::Yes} : int{QMessageBox::Ok};
    });
    QTemporaryDir exeDir;
    morvane::Survey survey;
    TF_log_Main w(survey, QFile::encodeName(exeDir.path() + "/P_Morvane").toStdString());
    w.show();
    // What 日志文件 would set; its dialog is not what is timed.
    survey.LogFileName = std::string(argv[1]);
    survey.LogDir = survey.LogFileName.substr(0, survey.LogFileName.rfind('/') + 1);
    QCoreApplication::processEvents();
    QPushButton* button = command == "read" ? w.BT_Fast : command == "extract" ? w.Button1 : w.bt_CreatPos;

    std::vector<double> times;
    double longest = 0;
    for (int i = 0; i < runs + 1; ++i) {
        if (command != "read") {
            w.BT_Fast->click();
            untilIdle(w);
        }
        std::vector<qint64> ticks;
        QElapsedTimer t;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(t.nsecsElapsed()); });
        timer.start();
        t.start();
        button->click();
        untilIdle(w);
        const qint64 end = t.nsecsElapsed();
        timer.stop();
        qint64 last = 0, gap = 0;
        for (qint64 tick : ticks) {
            gap = std::max(gap, tick - last);
            last = tick;
        }
        gap = std::max(gap, end - last);
        if (i > 0) {  // the first warms up
            times.push_back(static_cast<double>(end) / 1e6);
            longest = std::max(longest, static_cast<double>(gap) / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f %.1f %.1f %.1f %.1f\n", times[times.size() / 2], longest, peakMegabytes(),
                static_cast<double>(survey.ReadLines.size()) / (1 << 20),
                static_cast<double>(w.commandSteps().bytes()) / (1 << 20));
    return 0;
}
