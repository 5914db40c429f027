/*
 * Turns the command line into options, a request for help or the version, or a usage error, and
 * builds the help text. One table drives the scan: parseCommandLine derives getopt_long's option
 * lists from its rows, finds the row for each value that comes back and lets that row's function
 * fill the shared request or return a message. Rules that span several options are applied after
 * the scan, when the request is complete. The first error ends the parse, so the order of the
 * tests decides which message the user sees.
 */
#include "cli/options.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "cli/field_list.h"
#include "core/check/export_layouts.h"
#include "core/check/position_converter.h"
#include "core/check/ppk_check.h"
#include "core/failures.h"
#include "core/keyword_text.h"

namespace morvane::cli {
namespace {

// The formats as the help lists them: "odm (geo.txt), pix4d or metashape (CSV)".
std::string formatHelp() {
    std::string out;
    for (size_t i = 0; i < check::kExportLayouts.size(); ++i) {
        // The last name is joined with " or ", those before it with commas: of three, the second
        // gets ", " and the third " or ".
        if (i > 0) out += i + 1 == check::kExportLayouts.size() ? " or " : ", ";
        out += check::kExportLayouts[i].helpName;
    }
    return out;
}

// "alt (default), relalt or gpsalt".
std::string altitudeHelp() {
    std::string out;
    for (size_t i = 0; i < check::kAltitudeChoices.size(); ++i) {
        // The first name gets no separator; the test for the last one works as in formatHelp.
        out += i == 0 ? "" : i + 1 == check::kAltitudeChoices.size() ? " or " : ", ";
        out += check::kAltitudeChoices[i].option;
        if (i == 0) out += " (default)";
    }
    return out;
}

// Spells out counts up to nine and writes digits from ten on: 3 gives "three", 12 gives "12".
std::string countWord(size_t n) {
    static constexpr const char* kWords[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

}  // namespace

// Built at run time because the formats, the altitude choices and the number of exports come from
// the layout tables, so a new layout shows up here by itself. The option descriptions are plain
// text, however: a new row in kRows needs its lines added by hand. Adjacent literals merge before
// the + is applied, and each + has a std::string on its left.
std::string usageText() {
    return std::string(
    "Usage: morvane [OPTION]... LOG\n"

    "Keeps the lines of a flight log that begin with a keyword, reduces them to the chosen\n"
    "fields and puts the photo names in front, as P_Morvane's survey commands do.\n"
    "LOG '-' is standard input; its photos are then those of the current folder.\n"
    "\n"
    "  -k, --keyword WORD   keep the lines that begin with WORD (default CAM)\n"
    "  -f, --fields LIST    fields to keep, numbers 1 to 20 with ranges, e.g. 4-6,9-11;\n"
    "                       without it, the twenty flags of P_Morvane.ini beside the program\n"
    "                       (in ~/.config/morvane when no file can be made there), loaded\n"
    "                       and repaired exactly as the window's start-up does\n"
    "      --photos DIR     take the photo names from DIR instead of the log's folder\n"
    "      --columns NAMES  fields to keep by the column names of the log's FMT line for the\n"
    "                       keyword, e.g. Lat,Lng,Alt,Roll,Pitch,Yaw (R, P, Y count as Roll,\n"
    "                       Pitch, Yaw); kept in field order; not with --fields\n"
    "      --no-extract     keep the whole lines (no field extraction)\n"
    "      --no-photos      put no photo names in front\n"
    "  -o, --output FILE    write the result to FILE, replaced atomically (a FIFO or a device\n"
    "                       is written where it stands); '-' or none: standard output\n"
    "  -q, --quiet          print no status lines (warnings and errors are still printed)\n"
    "      --convert        write every line of LOG as the fast read sees it (a binary\n"
    "                       log as its text log), CR LF each; no keyword, fields or photos\n"
    "\n"
    "Flight check (no settings file needed):\n"
    "      --check          print the report of photos against triggers by time\n"
    "      --camera N       check camera instance N (default: the one with most triggers)\n"
    "      --pair-by-time   pair each line with its photo by time, not by order; lines\n"
    "                       and photos without a match are left out and listed\n"
    "      --offset SECONDS\n"
    "                       the photo clock minus UTC at the first trigger, when ambiguous\n"
    "      --format FORMAT  pos (default), ") +
           formatHelp() + "; all\n"
           "                       but pos pair by time\n"
           "      --altitude COL   " + altitudeHelp() + ", for the " + countWord(check::kExportLayouts.size()) + " exports\n"
    "      --with-angles    add yaw, pitch, roll (the vehicle's, not the camera's)\n"
    "      --height DATUM   msl (default: above mean sea level, EGM96) or ellipsoid\n"
    "                       (WGS 84), converted by PROJ, for the " + countWord(check::kExportLayouts.size()) + " exports\n"
    "      --crs SYSTEM     EPSG:N (any geographic or projected system) or utm (the\n"
    "                       zone of the first photo, WGS 84); default EPSG:4326, degrees\n"
    "      --accuracy H,V   horizontal and vertical accuracy in metres for every photo;\n"
    "                       without it, the log's GPA messages (HAcc, VAcc), if any\n"
    "      --positions FILE the events of a PPK solution (RTKLIB .pos) as the triggers,\n"
    "                       with their positions and deviations; with a LOG, also\n"
    "                       compared with its trigger lines; needs --photos or a LOG,\n"
    "                       and --check, --pair-by-time or --format; LOG may be left out\n"
    "      --min-quality Q  fix (default), float or single: worse events are left out\n"
    "      --strict         fail (exit 1, no output) when the lines and the photos differ\n"
    "                       in number, or when pairing by time leaves anything unmatched\n"
    "\n"
    "Geotagging (into copies, or into the photos with a journal that undoes it):\n"
    "      --geotag-to DIR  write a copy of each matched photo into DIR with its trigger's\n"
    "                       position, height (--altitude alt or gpsalt) and UTC time as\n"
    "                       EXIF GPS tags; nothing else in the file changes; each copy is\n"
    "                       read back and compared before it takes its name\n"
    "      --geotag-in-place  the same into the photos themselves, each replaced whole by\n"
    "                       its judged new version, after a journal in the photo folder\n"
    "                       keeps its original EXIF segment (refused on vfat, exfat, fuseblk)\n"
    "      --geotag-undo FOLDER  every photo of FOLDER's journal back as it was, byte for\n"
    "                       byte (no LOG); photos changed since are left alone and listed\n"
    "      --overwrite-gps  replace the GPS tags of photos that have them (else skipped)\n"
    "      --force          replace copies already in DIR (else skipped)\n"
    "      --dry-run        list what would be written and skipped; write nothing\n"
    "\n"
    "  -h, --help           this help\n"
    "      --version        the version\n"
    "\n"
    "Status lines, warnings and errors go to standard error.\n"
    "\n"
    "Exit status:\n"
    "  0  the run did what was asked\n"
    "  1  a command failed, nothing was kept, or a check found what it checks for\n"
    "     (a mismatch under --strict, unmatched photos or triggers, an ambiguous\n"
    "     clock offset)\n"
    "  2  a usage error (unknown option, bad value, options that do not go together,\n"
    "     an empty LOG name)\n";
}

const char* const kVersion = "morvane 1.2\n";

namespace {

using Parsed = std::optional<std::string>;  // a usage error's message, or nothing

// "0.05,0.1": two decimal metres above zero.
std::optional<std::pair<double, double>> parseAccuracy(std::string_view v) {
    // Split at the first comma only: "1,2,3" leaves "2,3" as the second part, which fails below
    // because the number ends before the comma.
    const size_t comma = v.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    double m[2];
    const std::string_view parts[2] = {v.substr(0, comma), v.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        // The fixed format takes no exponent, so "1e-2" stops at the e and is refused by the test
        // of the end pointer.
        const auto r = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), m[i], std::chars_format::fixed);
        // Written as !(m > 0) so that a NaN is refused along with zero and negative values;
        // from_chars also reads "inf", which isfinite turns away.
        if (r.ec != std::errc{} || r.ptr != parts[i].data() + parts[i].size() || !(m[i] > 0) || !std::isfinite(m[i]))
            return std::nullopt;
    }
    return std::pair{m[0], m[1]};
}

// What the options ask for: a run with these options, or the help or the version.
struct Request {
    Options options;
    bool help = false;
    bool version = false;
};

// One row per option: what getopt_long needs, and what the option does to the request.
struct OptionRow {
    const char* longName;
    char shortName;  // 0: long form only
    bool takesValue;
    // Gets an empty value for an option that takes none. Returns nothing on success; a returned
    // message ends the parse.
    Parsed (*apply)(Request&, std::string_view value);
};

// A row's index is part of its getopt value when it has no short name, and the rows' order is also
// the order of candidates in the ambiguity message. The functions assign, so the last of a
// repeated option wins. Here --format and --altitude are stored without a test of their names;
// judging them is left to later steps.
const OptionRow kRows[] = {
    {"keyword", 'k', true,
     [](Request& q, std::string_view v) -> Parsed {
         // Marks an option of the plain survey, so that --convert and --geotag-undo can refuse the
         // whole group with one test instead of naming each member.
         q.options.surveyOption = true;
         try {
             // The keyword is kept in code page 936, and a character without a form there makes
             // the conversion throw. typedKeyword keeps the UTF-8 spelling, set only once the
             // conversion has worked.
             q.options.keyword = keywordFromUtf8(v);
         } catch (const Failure&) {
             return "keyword '" + std::string(v) + "' holds a character that code page 936 cannot represent";
         }
         q.options.typedKeyword = v;
         return {};
     }},
    {"fields", 'f', true,
     [](Request& q, std::string_view v) -> Parsed {
         q.options.surveyOption = true;
         q.options.fields = parseFieldList(v);
         // An empty optional after parsing means a refused list; without this stop it would look
         // as though --fields had not been given.
         if (!q.options.fields) return "bad field list '" + std::string(v) + "' (numbers 1 to 20, e.g. 4-6,9-11)";
         return {};
     }},
    {"photos", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         q.options.surveyOption = true;
         if (v.empty()) return "option '--photos' needs a folder";
         q.options.photoDir = std::string(v);
         return {};
     }},
    {"columns", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         q.options.surveyOption = true;
         if (v.empty()) return "option '--columns' needs column names";
         q.options.columns = std::string(v);
         return {};
     }},
    {"no-extract", 0, false,
     [](Request& q, std::string_view) -> Parsed {
         q.options.surveyOption = true;
         q.options.extract = false;
         return {};
     }},
    {"no-photos", 0, false,
     [](Request& q, std::string_view) -> Parsed {
         q.options.surveyOption = true;
         // A flag of its own, separate from the folder that --photos stores, so giving one does
         // not clear the other.
         q.options.photos = false;
         return {};
     }},
    {"output", 'o', true,
     [](Request& q, std::string_view v) -> Parsed {
         if (v.empty()) return "option '--output' needs a file name";
         q.options.output = std::string(v);
         return {};
     }},
    {"quiet", 'q', false, [](Request& q, std::string_view) -> Parsed { q.options.quiet = true; return {}; }},
    {"convert", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.convert = true; return {}; }},
    {"check", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.check = true; return {}; }},
    {"camera", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         int c = -1;
         const auto r = std::from_chars(v.data(), v.data() + v.size(), c);
         // The number must fill the whole value: "3a" fails on the end pointer, "256" on the range
         // and an empty value on the error code.
         if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || c < 0 || c > 255)
             return "bad camera '" + std::string(v) + "' (a number 0 to 255)";
         q.options.camera = c;
         return {};
     }},
    {"pair-by-time", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.pairByTime = true; return {}; }},
    {"offset", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         q.options.offset = parseSecondsUs(v);
         // parseSecondsUs reports a value it cannot read as an empty optional, which must not pass
         // on as "no offset given".
         if (!q.options.offset) return "bad offset '" + std::string(v) + "' (decimal seconds, e.g. -3.25)";
         return {};
     }},
    {"format", 0, true, [](Request& q, std::string_view v) -> Parsed { q.options.format = v; return {}; }},
    {"altitude", 0, true, [](Request& q, std::string_view v) -> Parsed { q.options.altitude = std::string(v); return {}; }},
    {"with-angles", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.withAngles = true; return {}; }},
    {"height", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         // Only these two spellings get through, so later code may compare with "ellipsoid" and
         // treat anything else as the default.
         if (v != "msl" && v != "ellipsoid") return "bad height '" + std::string(v) + "' (msl or ellipsoid)";
         q.options.height = std::string(v);
         return {};
     }},
    {"crs", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         q.options.crs = check::canonicalCrs(v);
         // canonicalCrs answers a system it does not accept with an empty string; what is stored
         // otherwise is its canonical form, not the typed one.
         if (q.options.crs->empty()) return "bad coordinate system '" + std::string(v) + "' (EPSG:N or utm)";
         return {};
     }},
    {"accuracy", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         q.options.accuracy = parseAccuracy(v);
         if (!q.options.accuracy) return "bad accuracy '" + std::string(v) + "' (H,V: two metres above zero, e.g. 0.05,0.1)";
         return {};
     }},
    {"positions", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         if (v.empty()) return "option '--positions' needs an event file";
         q.options.positions = std::string(v);
         return {};
     }},
    {"min-quality", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         // Only the name is stored, and the run looks it up again; this test is what lets
         // runEventCheck follow the second lookup without checking it.
         if (!check::minQualityNamed(v)) return "bad quality '" + std::string(v) + "' (fix, float or single)";
         q.options.minQuality = std::string(v);
         return {};
     }},
    {"geotag-to", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         if (v.empty()) return "option '--geotag-to' needs a folder";
         q.options.geotagTo = std::string(v);
         return {};
     }},
    {"geotag-in-place", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.geotagInPlace = true; return {}; }},
    {"geotag-undo", 0, true,
     [](Request& q, std::string_view v) -> Parsed {
         if (v.empty()) return "option '--geotag-undo' needs a folder";
         q.options.geotagUndo = std::string(v);
         return {};
     }},
    {"overwrite-gps", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.overwriteGps = true; return {}; }},
    {"force", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.force = true; return {}; }},
    {"dry-run", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.dryRun = true; return {}; }},
    {"strict", 0, false, [](Request& q, std::string_view) -> Parsed { q.options.strict = true; return {}; }},
    {"help", 'h', false, [](Request& q, std::string_view) -> Parsed { q.help = true; return {}; }},
    {"version", 0, false,
     [](Request& q, std::string_view) -> Parsed {
         q.version = true;
         return {};
     }},
};

// Above the range of a character, so that these values cannot meet a short option's letter or the
// ':' and '?' that getopt_long returns for errors.
constexpr int kLongOnlyBase = 256;  // getopt_long's value of a row without a short name

// The number that stands for a row throughout the scan: "keyword" gives 'k', while "photos", at
// index 2 and without a letter, gives 258.
int valueOf(size_t row) {
    return kRows[row].shortName != 0 ? kRows[row].shortName : kLongOnlyBase + static_cast<int>(row);
}

// The reverse of valueOf, by a search through the table. Returns nullptr for a value that belongs
// to no row, such as the letter of an unknown short option.
const OptionRow* rowOf(int value) {
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (valueOf(i) == value) return &kRows[i];
    return nullptr;
}

// The option word as the user wrote it, without an attached "=VALUE".
std::string optionWord(const char* arg) {
    std::string_view w = arg;
    // Only long options are cut at '=': "--crs=utm" becomes "--crs", while a short option's word
    // stays whole.
    if (w.starts_with("--")) w = w.substr(0, w.find('='));
    return std::string(w);
}

// getopt_long answers both an unknown word and an ambiguous abbreviation with '?', so the table is
// searched again for names that begin with the word, to tell the two apart.
std::string unknownOption(const char* arg, int shortOpt) {
    // Short options can be clustered, as in "-qx", so the letter is taken from getopt's report
    // rather than from the word.
    if (!std::string_view(arg).starts_with("--")) return "unknown option '-" + std::string(1, static_cast<char>(shortOpt)) + "'";
    const std::string word = optionWord(arg);
    std::string candidates;
    int matches = 0;
    for (const OptionRow& r : kRows) {
        // The two dashes are dropped before comparing: "--geotag" matches geotag-to,
        // geotag-in-place and geotag-undo, and the message lists the three.
        if (std::string_view(r.longName).starts_with(std::string_view(word).substr(2))) {
            // The counter is read before it is raised, so only the candidates after the first get
            // a comma.
            candidates += std::string(matches++ ? ", --" : "--") + r.longName;
        }
    }
    // One match is not reported as ambiguous, because getopt_long accepts a unique abbreviation by
    // itself.
    if (matches > 1) return "ambiguous option '" + word + "' (" + candidates + ")";
    return "unknown option '" + word + "'";
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, char* const* argv) {
    std::string shortOpts = ":";  // ':' first: a missing value is told apart from an unknown option
    std::vector<option> longOpts;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const OptionRow& r = kRows[i];
        if (r.shortName != 0) {
            // A ':' after a letter tells getopt that it takes a value; with the present rows the
            // string becomes ":k:f:o:qh".
            shortOpts += r.shortName;
            if (r.takesValue) shortOpts += ':';
        }
        // With a null flag pointer getopt_long returns the row's value instead of storing it, so
        // long and short spellings arrive as the same number.
        longOpts.push_back({r.longName, r.takesValue ? required_argument : no_argument, nullptr, valueOf(i)});
    }
    // getopt_long finds the end of the array by this row of zeros.
    longOpts.push_back({nullptr, 0, nullptr, 0});

    Request q;
    // Silences getopt's own messages; the errors are returned to the caller as UsageError instead.
    opterr = 0;
    optind = 0;  // a fresh scan, also when called more than once in a process
    for (;;) {
        const int c = ::getopt_long(argc, argv, shortOpts.c_str(), longOpts.data(), nullptr);
        if (c == -1) break;
        const char* word = argv[optind - 1];
        if (c == ':') {
            // For a missing value optopt holds the option's number, so the row is found even from
            // an abbreviation: "--key" at the end is reported as '--keyword'. A row without a
            // letter is named by its long form, since its number does not fit in a character.
            const OptionRow* r = rowOf(optopt);
            const std::string name = std::string_view(word).starts_with("--") || (r && r->shortName == 0)
                                         ? "--" + std::string(r ? r->longName : "")
                                         : "-" + std::string(1, static_cast<char>(optopt));
            return UsageError{"option '" + name + "' needs a value"};
        }
        if (c == '?') {
            const OptionRow* r = optopt != 0 ? rowOf(optopt) : nullptr;
            // '?' also covers a value attached to an option that takes none, as in "--quiet=1";
            // there optopt names a known row, which sets the case apart from an unknown word.
            if (r && std::string_view(word).starts_with("--") && !r->takesValue)
                return UsageError{"option '--" + std::string(r->longName) + "' takes no value"};
            return UsageError{unknownOption(word, optopt)};
        }
        const OptionRow* r = rowOf(c);
        if (r == nullptr) return UsageError{"unknown option '" + optionWord(word) + "'"};
        // optarg is null for an option without a value, and a string_view must not be built from a
        // null pointer.
        if (Parsed error = r->apply(q, optarg ? std::string_view(optarg) : std::string_view())) return UsageError{*error};
    }
    // Looked at only after the scan has finished, so a bad option beside --help is still a usage
    // error; with both flags set, help wins.
    if (q.help) return ShowHelp{};
    if (q.version) return ShowVersion{};
    // The undo works on a folder, not a log, so it returns before the LOG rules that would
    // otherwise demand one.
    if (q.options.geotagUndo) {
        if (optind < argc) return UsageError{"'--geotag-undo' takes its FOLDER and no LOG"};
        if (const auto e = geotagOptionsError(q.options)) return UsageError{*e};
        return q.options;
    }
    // getopt_long moves words that are no options to the end, which lets options follow the LOG;
    // what remains from optind on is counted here. With --positions the event file supplies the
    // triggers, so the LOG may be missing and log then stays empty.
    if (optind >= argc && !q.options.positions) return UsageError{"no LOG given"};
    if (argc - optind > 1) return UsageError{"more than one LOG given"};
    if (optind < argc) {
        q.options.log = argv[optind];
        // An empty name is refused here because later code takes an empty log to mean that none
        // was given.
        if (q.options.log.empty()) return UsageError{"the LOG name is empty"};
    }
    const Options& o = q.options;
    // --output and --quiet are missing from this list because a conversion honours both. Like the
    // undo's rule, this one sees a format only when it differs from the default.
    if (o.convert && (o.surveyOption || o.check || o.pairByTime || o.format != "pos" || o.camera || o.offset || o.altitude ||
                      o.withAngles || o.height || o.crs || o.accuracy || o.strict || o.geotagTo || o.geotagInPlace ||
                      o.positions || o.minQuality))
        return UsageError{"'--convert' takes no keyword, field, photo, extraction or check option"};
    // Both choose the fields to keep, one by number and one by name, so neither could take
    // precedence without dropping what the user typed.
    if (q.options.columns && q.options.fields) return UsageError{"options '--columns' and '--fields' exclude each other"};
    if (const auto e = checkOptionsError(q.options)) return UsageError{*e};
    return q.options;
}

// True only when nothing on the command line settles which fields to keep: a plain "morvane LOG"
// needs the stored flags, while "-f 4-6", --columns or --no-extract makes them unnecessary. A
// conversion keeps whole lines and does not need them either.
bool needsSettings(const Options& o) {
    // The report and the photogrammetry exports take their values by column name.
    return !o.convert && o.extract && !o.fields && !o.columns && !o.check && o.format == "pos" && !o.geotagTo && !o.geotagInPlace;
}

}  // namespace morvane::cli
