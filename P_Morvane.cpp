// The program's entry: the window's language (--lang, else the locale's), the application
// with its title and icon, the three windows created hidden in their order (main window,
// About box, settings dialog), then the message loop, which shows the main window and runs
// until it is closed. Nothing is saved at the end.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <variant>

#include "core/failures.h"
#include "core/platform/program_folder.h"
#include "core/survey/survey.h"
#include "ui/U_About.h"
#include "ui/exception_handler.h"
#include "ui/malloc_arena.h"
#include "ui/message_boxes.h"
#include "ui/U_Morvane_main.h"
#include "ui/pictures.h"
#include "ui/test_hooks.h"
#include "ui/u_Setup.h"
#include "ui/window_language.h"
#include "ui/window_options.h"

int main(int argc, char* argv[]) {
    morvane::ui::shareOneMallocArena();
    // Read before Qt starts: a usage error needs no display.
    const auto options = morvane::ui::parseWindowOptions(argc, argv);
    if (const auto* e = std::get_if<morvane::ui::WindowUsageError>(&options)) {
        std::fprintf(stderr, "P_Morvane: %s\n%s", e->message.c_str(), morvane::ui::windowUsageText());
        return morvane::ui::kWindowUsageError;
    }
    const auto chosen = std::get<morvane::ui::WindowOptions>(options).language;

    QApplication app(argc, argv);
    // Before any window: each takes its texts when it is made.
    morvane::ui::useWindowLanguage(chosen.value_or(morvane::languageOfLocale()));
    // The title: the task bar's name for the program and the error box's caption.
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(morvane::ui::drawProgramIcon())));
    morvane::ui::installTestHooksFromEnvironment();

    // With its folder unknown the program would read and write its files in "/": the error
    // box, before any window, and no run.
    std::string programFile;
    try {
        programFile = morvane::programFilePath();
    } catch (const morvane::Failure& f) {
        morvane::ui::showException(f.message());
        return 1;
    }

    morvane::Survey survey;
    TF_log_Main F_log_Main(survey, programFile);
    TF_About F_About;
    Tf_setup f_setup(survey);
    F_log_Main.setAboutBox(&F_About);
    F_log_Main.setSetupDialog(&f_setup);

    F_log_Main.show();
    return QApplication::exec();
}
