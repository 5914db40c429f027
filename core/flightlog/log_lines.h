#pragma once
// What every log kind's read returns: the lines kept, what was counted, and what was
// skipped as damage; and what it is asked to keep.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// What a binary log's read skipped; a text log has none.
struct LogDamage {
    int64_t places = 0;       // runs of bytes skipped, each told once
    int64_t bytes = 0;        // bytes in them
    int64_t undecodable = 0;  // framed messages whose format cannot be decoded
    bool cutShort = false;    // a text log's last kept line has no line end and fewer fields
                              // than the kept line before it: the log may be cut short
    bool any() const { return places > 0 || undecodable > 0; }
};

struct LogScan {
    int64_t linesRead = 0;
    int64_t linesKept = 0;
    std::string kept;  // the kept lines, each followed by CR LF (the join rule)
    // Per kept line, its 1-based line in the log (a binary log: in its converted text).
    std::vector<int64_t> keptLineNumbers;
    LogDamage damage;
};

// Where kept lines go while the read goes on, when they are not to be held whole (a
// conversion): each call gets whole lines, in order; see drainKept.
using KeptSink = std::function<void(std::string_view lines)>;

struct LineSelection {
    std::string_view keyword;  // keep the lines that begin with it, byte for byte; "" keeps none
    bool keepAll = false;      // keep every line (the line rules alone)
    const KeptSink* sink = nullptr;  // when set, the kept text is handed on as it grows
};

// With a sink, hands scan.kept's lines to it once they fill a batch, all but the last two
// (the text read compares them to find a log cut short), and forgets their line numbers:
// what the read returns is then only the kept text's end. Without one, does nothing.
void drainKept(LogScan& scan, const KeptSink* sink);

// onProgress(linesRead) runs each time linesRead reaches a multiple of kReadProgressEvery.
constexpr int64_t kReadProgressEvery = 100000;
using ReadProgress = std::function<void(int64_t linesRead)>;

}  // namespace morvane
