// The flight check against the generator's truth, as a table over the kinds of flight:
// flights, photos paired right, paired wrong, left unpaired, held back as uncertain, flights
// refused (ambiguous) and flights the generator marks as true ties.
//   check_table [FIRST_SEED [SEEDS_PER_KIND [KIND]]]   default 9000 10, every kind
// With CHECK_TABLE_DETAIL set, each photo paired wrong or left out is listed on stderr.
// The tests draw their flights from seeds below 1000: the table's default seeds are new.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/check/flight_check.h"
#include "tests/support/check_flight_synth.h"

namespace {

using namespace morvane;

// Counts for one kind, or for the whole run in total. The first line counts flights, the second
// photos. A refused flight adds nothing to the photo counts, so those cover only the flights that
// were not refused.
struct Row {
    int flights = 0, refused = 0, ties = 0, refusedNotTie = 0, cleanFailed = 0;
    long right = 0, wrong = 0, unpaired = 0, uncertain = 0;
};

// Builds the survey in memory from the flight's own lines, without a log file. The result of
// parseFmtLine is dereferenced unchecked, so each string in fmtLines must be a line it can parse.
Survey surveyOf(const synth::Flight& f) {
    Survey s;
    for (const std::string& l : f.fmtLines) s.LogFormats.define(*parseFmtLine(l));
    s.ReadLines = f.keptLines;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t first = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 9000;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : 10;
    // The process id in the name keeps two tables running at once out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("morvane-check-table-" + std::to_string(getpid()));
    Row total;
    std::printf("%-28s %7s %8s %6s %8s %9s %7s %5s\n", "kind", "flights", "right", "wrong", "unpaired", "uncertain", "refused", "ties");
    const bool detail = std::getenv("CHECK_TABLE_DETAIL") != nullptr;
    for (const std::string& kind : synth::flightKinds()) {
        // A KIND that matches none of the kinds leaves just the heading and an "all" row of zeros,
        // with exit code 0.
        if (argc > 3 && kind != argv[3]) continue;
        Row row;
        for (int k = 0; k < seeds; ++k) {
            const synth::Flight f = synth::makeFlight(synth::flightOfKind(kind, first + static_cast<uint32_t>(k)));
            // Emptied for each flight, since photos left from the flight before would be checked
            // as part of this one.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            synth::writeFlight(f, dir.string());
            check::CheckOptions o;
            o.photoDir = dir.string();
            o.camera = f.camera;
            const check::FlightReport r = check::checkFlight(surveyOf(f), o);
            ++row.flights;
            row.ties += f.tie;
            if (r.ambiguous) {
                ++row.refused;
                // Refusing a true tie is the expected answer, so only a refusal without one is
                // reported and fails the run.
                if (!f.tie) {
                    ++row.refusedNotTie;
                    std::fprintf(stderr, "%s seed %u: refused, no tie\n", kind.c_str(), first + static_cast<uint32_t>(k));
                }
                continue;
            }
            long wrongHere = 0;
            // Row i of the report is taken to be photo i of the generator, so both lists must be
            // in the same order.
            for (size_t i = 0; i < f.photos.size() && i < r.photos.size(); ++i) {
                // t is an index into r.triggers, negative for no pair, while truth is a log line
                // number, 0 for a photo that belongs to no trigger. With truth 0 and t -1 the
                // photo counts as right, with truth 812 and t -1 as unpaired; with t 3 it is right
                // only if r.triggers[3].line is 812.
                const int t = r.photos[i].trigger;
                const int64_t truth = f.photos[i].line;
                if (r.photos[i].uncertain()) {
                    ++row.uncertain;
                    continue;
                }
                if (t < 0) {
                    (truth ? row.unpaired : row.right) += 1;
                } else if (r.triggers[static_cast<size_t>(t)].line == truth) {
                    ++row.right;
                } else {
                    ++row.wrong, ++wrongHere;
                }
                if (detail && (t < 0 ? truth != 0 : r.triggers[static_cast<size_t>(t)].line != truth))
                    std::fprintf(stderr, "  photo %zu: line %ld, paired with %ld\n", i + 1, static_cast<long>(truth),
                                 t < 0 ? -1L : static_cast<long>(r.triggers[static_cast<size_t>(t)].line));
            }
            if (wrongHere)
                std::fprintf(stderr, "%s seed %u: %ld wrong\n", kind.c_str(), first + static_cast<uint32_t>(k), wrongHere);
            // Having no wrong pair is not enough here: a flight of a clean kind must also pass
            // allMatched.
            if (kind.starts_with("clean-") && !r.allMatched()) {
                ++row.cleanFailed;
                std::fprintf(stderr, "%s seed %u: clean flight not passed\n", kind.c_str(), first + static_cast<uint32_t>(k));
            }
        }
        std::printf("%-28s %7d %8ld %6ld %8ld %9ld %7d %5d\n", kind.c_str(), row.flights, row.right, row.wrong, row.unpaired,
                    row.uncertain, row.refused, row.ties);
        total.flights += row.flights, total.right += row.right, total.wrong += row.wrong, total.unpaired += row.unpaired;
        total.uncertain += row.uncertain, total.refused += row.refused, total.ties += row.ties;
        total.refusedNotTie += row.refusedNotTie, total.cleanFailed += row.cleanFailed;
    }
    std::filesystem::remove_all(dir);
    std::printf("%-28s %7d %8ld %6ld %8ld %9ld %7d %5d\n", "all", total.flights, total.right, total.wrong, total.unpaired,
                total.uncertain, total.refused, total.ties);
    std::printf("refused without a tie: %d; clean flights not passed: %d\n", total.refusedNotTie, total.cleanFailed);
    // Unpaired and uncertain photos alone do not fail the run, as some kinds may leave them; the
    // three counts tested here do.
    return total.wrong || total.refusedNotTie || total.cleanFailed ? 1 : 0;
}
