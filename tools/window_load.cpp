// Loads a log into the main window as the user would with "快速读取", through the window's
// own binding of the working text to Memo1, and reports what the text area then holds. Run
// it under /usr/bin/time -v to see the window's peak memory for a log.
// Usage: window_load LOG [KEYWORD]     (QT_QPA_PLATFORM=offscreen to run without a screen)
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/platform/codec.h"
#include "core/platform/native_path.h"
#include "core/survey/survey.h"
#include "ui/malloc_arena.h"
#include "ui/U_Morvane_main.h"

int main(int argc, char* argv[]) {
    morvane::ui::shareOneMallocArena();  // as the program does
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_load LOG [KEYWORD]\n");
        return 2;
    }
    QApplication app(argc, argv);
    // A program folder of its own, so that the settings file lands beside nothing else.
    const std::filesystem::path exeDir = std::filesystem::temp_directory_path() / "morvane-window-load";
    std::filesystem::create_directories(exeDir);

    morvane::Survey survey;
    TF_log_Main window(survey, (exeDir / "P_Morvane").string());
    // As the file dialog would leave it.
    survey.LogFileName = std::filesystem::absolute(argv[1]).string();
    if (argc > 2) window.Edit1->setText(QString::fromUtf8(argv[2]));
    window.BT_FastClick();

    const morvane::ui::TextLines& lines = window.Memo1->lines();
    std::printf("lines %d, bytes %zu\n", lines.lineCount(), window.Memo1->lines().bytes().size());
    return 0;
}
