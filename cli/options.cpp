#include "cli/options.h"

#include <string_view>

#include "cli/field_list.h"

namespace morvane::cli {

const char* const kUsage =
    "Usage: morvane [OPTION]... LOG\n"
    "Keeps the lines of a flight log that begin with a keyword, reduces them to the chosen\n"
    "fields and puts the photo names in front, as P_Morvane's survey commands do.\n"
    "\n"
    "  -k, --keyword WORD   keep the lines that begin with WORD (default CAM)\n"
    "  -f, --fields LIST    fields to keep, numbers 1 to 20 with ranges, e.g. 4-6,9-11;\n"
    "                       without it, the twenty flags of P_Morvane.ini beside the program,\n"
    "                       loaded and repaired exactly as the window's start-up does\n"
    "      --photos DIR     take the photo names from DIR instead of the log's folder\n"
    "      --no-extract     keep the whole lines (no field extraction)\n"
    "      --no-photos      put no photo names in front\n"
    "  -o, --output FILE    write the result to FILE, replaced atomically; default standard output\n"
    "  -q, --quiet          print no status\n"
    "      --convert        write every line of LOG as the fast read sees it (a binary\n"
    "                       log as its text log), CR LF each; no keyword, fields or photos\n"
    "  -h, --help           usage; --version  the version\n"
    "\n"
    "Status goes to standard error. Exit status: 0 on success, 1 when a command fails,\n"
    "2 for a usage error.\n";

const char* const kVersion = "morvane 1.2\n";

namespace {

struct Spec {
    std::string_view shortName, longName;
    bool takesValue;
};

constexpr Spec kSpecs[] = {
    {"-k", "--keyword", true}, {"-f", "--fields", true},    {"", "--photos", true},
    {"", "--no-extract", false}, {"", "--no-photos", false}, {"-o", "--output", true},
    {"-q", "--quiet", false},  {"-h", "--help", false},     {"", "--version", false},
    {"", "--convert", false},
};

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    Options o;
    bool haveLog = false, help = false, version = false, onlyOperands = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (onlyOperands || arg == "-" || !arg.starts_with("-")) {
            if (haveLog) return UsageError{"more than one LOG given"};
            o.log = arg;
            haveLog = true;
            continue;
        }
        if (arg == "--") {
            onlyOperands = true;
            continue;
        }
        // --name=value and -kVALUE carry their value in the same word.
        std::optional<std::string_view> attached;
        std::string_view name = arg;
        if (arg.starts_with("--")) {
            if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                attached = arg.substr(eq + 1);
            }
        } else if (arg.size() > 2) {
            name = arg.substr(0, 2);
            attached = arg.substr(2);
        }
        const Spec* spec = nullptr;
        for (const Spec& s : kSpecs)
            if (name == s.shortName || name == s.longName) spec = &s;
        if (!spec) return UsageError{"unknown option '" + std::string(arg) + "'"};
        std::string_view value;
        if (spec->takesValue) {
            if (attached) value = *attached;
            else if (i + 1 < argc) value = argv[++i];
            else return UsageError{"option '" + std::string(name) + "' needs a value"};
        } else if (attached) {
            return UsageError{"option '" + std::string(spec->longName) + "' takes no value"};
        }
        const std::string_view n = spec->longName;
        if (n == "--keyword" || n == "--fields" || n == "--photos" || n == "--no-extract" || n == "--no-photos")
            o.surveyOption = true;
        if (n == "--keyword") {
            o.keyword = value;
        } else if (n == "--fields") {
            o.fields = parseFieldList(value);
            if (!o.fields) return UsageError{"bad field list '" + std::string(value) + "' (numbers 1 to 20, e.g. 4-6,9-11)"};
        } else if (n == "--photos") {
            if (value.empty()) return UsageError{"option '--photos' needs a folder"};
            o.photoDir = std::string(value);
        } else if (n == "--no-extract") {
            o.extract = false;
        } else if (n == "--no-photos") {
            o.photos = false;
        } else if (n == "--output") {
            if (value.empty()) return UsageError{"option '--output' needs a file name"};
            o.output = std::string(value);
        } else if (n == "--quiet") {
            o.quiet = true;
        } else if (n == "--help") {
            help = true;
        } else if (n == "--version") {
            version = true;
        } else if (n == "--convert") {
            o.convert = true;
        }
    }
    if (help) return ShowHelp{};
    if (version) return ShowVersion{};
    if (!haveLog) return UsageError{"no LOG given"};
    if (o.convert && o.surveyOption)
        return UsageError{"'--convert' takes no keyword, field, photo or extraction option"};
    return o;
}

}  // namespace morvane::cli
