/*
 * Gets the text after a log's last LF, either while the log streams past or by reading back from
 * its end, and judges from it whether the last kept line was cut short. Both ways give up beyond
 * the same bound.
 */
#include "core/flightlog/cut_last_line.h"

#include <algorithm>
#include <cstring>

namespace morvane {
namespace {

constexpr size_t kTailBound = size_t{1} << 20;

size_t fieldsOf(std::string_view line) { return static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1; }

}  // namespace

size_t TailKeepingSource::read(char* buf, size_t size) {
    const size_t n = source_.read(buf, size);
    const std::string_view got(buf, n);
    const size_t lf = got.rfind('\n');
    if (lf != std::string_view::npos) {
        tail_.assign(got.substr(lf + 1));
        known_ = true;
    } else if (known_) {
        // Once the bound is passed the tail's start is lost, so nothing is gathered until another
        // LF begins it afresh.
        tail_.append(got);
    }
    if (tail_.size() > kTailBound) {
        tail_.clear();
        known_ = false;
    }
    return n;
}

bool tailOfFile(ByteSource& file, size_t size, std::string& tail) {
    // One byte more than the bound, so that the LF before a tail of exactly that size is still
    // seen.
    const size_t want = std::min(size, kTailBound + 1);
    std::string end(want, '\0');
    size_t have = 0;
    while (have < want) {
        const size_t n = file.readAt(static_cast<int64_t>(size - want + have), end.data() + have, want - have);
        if (n == 0) break;
        have += n;
    }
    end.resize(have);
    const size_t lf = end.rfind('\n');
    // Without an LF, the bytes are the whole tail only when they reach back to the file's start.
    if (lf == std::string::npos && (have < size || have > kTailBound)) return false;
    tail.assign(lf == std::string::npos ? end : end.substr(lf + 1));
    return tail.size() <= kTailBound;
}

bool lastKeptLineCutShort(std::string_view kept, std::string_view tail) {
    // The line rules drop CRs; a 0x1A may end the log inside the line: no judgement then.
    std::string last(tail);
    std::erase(last, '\r');
    if (last.empty() || last.find('\x1a') != std::string::npos) return false;
    if (!kept.ends_with("\r\n")) return false;
    kept.remove_suffix(2);
    const size_t lastStart = kept.rfind("\r\n");
    if (lastStart == std::string_view::npos) return false;  // no kept line before it
    // The last kept line may be an earlier one, when the selection left out the log's last line.
    if (kept.substr(lastStart + 2) != last) return false;
    const std::string_view before = kept.substr(0, lastStart);
    const size_t beforeStart = before.rfind("\r\n");
    const std::string_view previous = beforeStart == std::string_view::npos ? before : before.substr(beforeStart + 2);
    // "GPS, 1, 2" after "GPS, 1, 2, 3" has 3 fields against 4, so it counts as cut; equal counts
    // do not.
    return fieldsOf(last) < fieldsOf(previous);
}

}  // namespace morvane
