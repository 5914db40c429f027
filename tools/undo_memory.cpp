// What the undo of the text commands costs in memory: runs 快速读取, 提取POS and 加照片 in the
// main window on a log, as the user would, and after each prints the history's snapshot
// bytes and the process's resident memory (VmRSS). Make the log with
//   bench/make_flight_log cam LOG --lines 100000
// Usage: undo_memory LOG     (QT_QPA_PLATFORM=offscreen to run without a screen)
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/platform/native_path.h"
#include "core/survey/survey.h"
#include "ui/U_Morvane_main.h"
#include "ui/modal_runner.h"

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: undo_memory LOG\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::filesystem::path exeDir = std::filesystem::temp_directory_path() / "morvane-undo-memory";
    std::filesystem::create_directories(exeDir);
    morvane::Survey survey;
    TF_log_Main window(survey, (exeDir / "P_Morvane").string());
    window.show();
    survey.LogFileName = std::filesystem::absolute(argv[1]).string();
    survey.LogDir = (exeDir / "").string();
    // The count question (no photos here) is answered "继续".
    morvane::ui::setModalAnswerer([](QDialog&) { return int{QMessageBox::Yes}; });

    auto report = [&](const char* step) {
        QApplication::processEvents();
        const morvane::CommandHistory& h = window.commandSteps();
        std::printf("%-10s text %9zu bytes, history %2zu steps %9zu bytes, VmRSS %7ld KiB\n", step,
                    morvane::ui::memoBytes(*window.Memo1).size(), h.undoSteps(), h.bytes(), residentKiB());
        std::fflush(stdout);
    };
    report("start");
    window.BT_FastClick();
    report("read");
    window.Button1Click();
    report("extract");
    window.bt_CreatPosClick();
    report("pair");
    window.Button1Click();
    report("extract");
    return 0;
}
