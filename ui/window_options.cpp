#include "ui/window_options.h"

#include <getopt.h>

#include <string_view>

namespace morvane::ui {

std::variant<WindowOptions, WindowUsageError> parseWindowOptions(int argc, char* const* argv) {
    static const option kLong[] = {{"lang", required_argument, nullptr, 'l'}, {nullptr, 0, nullptr, 0}};
    WindowOptions options;
    opterr = 0;  // the errors are ours to word
    optind = 0;  // a fresh scan, also when called more than once in a process
    for (;;) {
        // "+": the first word that is no option ends the scan (it is refused below), as
        // without it getopt would move the words around in argv, which Qt reads after us.
        const int c = ::getopt_long(argc, argv, "+:", kLong, nullptr);
        if (c == -1) break;
        if (c == ':') return WindowUsageError{"option '--lang' needs a value (zh or en)"};
        if (c != 'l') {
            // A short option is named by its letter: getopt is still inside its word ("-xyz").
            if (optopt != 0) return WindowUsageError{"unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'"};
            const std::string_view word = argv[optind - 1];
            return WindowUsageError{"unknown option '" + std::string(word.substr(0, word.find('='))) + "'"};
        }
        options.language = languageNamed(optarg);
        if (!options.language) return WindowUsageError{"unknown language '" + std::string(optarg) + "' for '--lang' (zh or en)"};
    }
    if (optind < argc) return WindowUsageError{"unexpected argument '" + std::string(argv[optind]) + "'"};
    return options;
}

const char* windowUsageText() {
    return "Usage: P_Morvane [--lang zh|en]\n"
           "  --lang zh|en  the window's language: Chinese or English (by default the one\n"
           "                that LANGUAGE, LC_ALL, LC_MESSAGES or LANG asks for)\n";
}

}  // namespace morvane::ui
