#include "core/log_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/line_kernel.h"
#include "core/platform/large_buffer.h"

namespace morvane {
namespace {

// Appends [p, end) to out without its CR bytes.
void appendWithoutCr(std::string& out, const char* p, const char* end) {
    while (p < end) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        const char* stop = cr ? cr : end;
        out.append(p, static_cast<size_t>(stop - p));
        p = cr ? cr + 1 : end;
    }
}

// Lines that are not kept go through the line kernel in bulk; a candidate line start (see
// line_kernel.h) is looked at byte by byte until it is known to be kept, passed over or the
// end of the log.
class Scanner {
public:
    Scanner(LineSelection selection, const std::function<void(int64_t)>& onProgress, size_t sizeHint)
        : sel_(selection),
          onProgress_(onProgress),
          // A line whose bytes begin with such a keyword is kept: no CR to drop and no LF to
          // end the line in the keyword, and no 0x1A that could end the log instead.
          plainKeyword_(!selection.keyword.empty() && selection.keyword.front() != kEndOfLog &&
                        selection.keyword.find_first_of("\r\n") == std::string_view::npos) {
        // Kept lines are the log's bytes with CR LF for their line ends, so where most
        // lines are kept the text ends up about the log's size. Reserving that once saves
        // growing by doubling, which copies the text and writes twice its size; the pages
        // of the reservation that no kept line reaches are never touched.
        if (sizeHint > 0 && (sel_.keepAll || !sel_.keyword.empty()))
            reserveLarge(result_.kept, sizeHint + sizeHint / 16 + 2);
    }

    // Feeds one block; false once the log has ended at a 0x1A line.
    bool feed(const char* p, const char* const end) {
        while (p < end) {
            switch (state_) {
            case State::Passing:
                if (sel_.keepAll) {
                    if (*p == kEndOfLog) return stopAt(p);  // only ever at a line start here
                    state_ = State::Copying;
                    break;
                }
                if (!pass(p, end)) return stopAt(p);
                break;
            case State::Matching:
                p = match(p, end);
                break;
            case State::Copying: {
                const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
                if (!lf) {
                    appendWithoutCr(result_.kept, p, end);
                    return true;
                }
                if (lf > p && lf[-1] == '\r' && std::memchr(p, '\r', static_cast<size_t>(lf - 1 - p)) == nullptr) {
                    // The usual line: its own CR LF is the one the kept text needs.
                    result_.kept.append(p, static_cast<size_t>(lf + 1 - p));
                    ++result_.linesKept;
                    endLine();
                } else {
                    appendWithoutCr(result_.kept, p, lf);
                    endKeptLine();
                }
                p = lf + 1;
                // A run of kept lines, such as a file of CAM lines, goes from line to line
                // without the kernel.
                if (plainKeyword_ && static_cast<size_t>(end - p) >= sel_.keyword.size() &&
                    std::memcmp(p, sel_.keyword.data(), sel_.keyword.size()) == 0) {
                    state_ = State::Copying;
                    atLineStart_ = false;
                }
                break;
            }
            }
        }
        return true;
    }

    LogScan finish() {
        // Bytes after the last LF form one more line.
        if (state_ == State::Copying) endKeptLine();
        else if (state_ == State::Matching || !atLineStart_) endLine();
        releaseUnusedReserve(result_.kept);
        return std::move(result_);
    }

    // Where the log ended at a 0x1A line, nullptr while it has not.
    const char* endOfLog() const { return endOfLog_; }

private:
    enum class State { Passing, Matching, Copying };

    bool stopAt(const char* p) {
        endOfLog_ = p;
        return false;
    }

    // Counts and passes over lines up to the next candidate; false at the end of the log.
    bool pass(const char*& p, const char* end) {
        const uint64_t toProgress =
            static_cast<uint64_t>(kReadProgressEvery - result_.linesRead % kReadProgressEvery);
        const LineStep s = scanLineStarts(p, end, atLineStart_, sel_.keyword, toProgress);
        if (s.stop != p) atLineStart_ = s.stop[-1] == '\n';
        p = s.stop;
        if (s.lineEnds > 0) {
            result_.linesRead += static_cast<int64_t>(s.lineEnds);
            if (result_.linesRead % kReadProgressEvery == 0 && onProgress_) onProgress_(result_.linesRead);
        }
        if (!s.candidate) return true;
        if (*p == kEndOfLog) return false;
        atLineStart_ = false;
        if (sel_.keyword.empty()) {
            ++p;  // a CR at the start of a line that nothing keeps
        } else {
            state_ = State::Matching;
            matched_ = 0;
        }
        return true;
    }

    // Compares the line's bytes, CRs left out, with the keyword.
    const char* match(const char* p, const char* end) {
        const std::string_view kw = sel_.keyword;
        for (; p < end; ++p) {
            const char c = *p;
            if (c == '\r') continue;
            if (c == '\n') {
                endLine();
                return p + 1;
            }
            if (c != kw[matched_]) {
                state_ = State::Passing;
                return p;
            }
            if (++matched_ == kw.size()) {
                result_.kept.append(kw);
                state_ = State::Copying;
                return p + 1;
            }
        }
        return p;
    }

    void endLine() {
        state_ = State::Passing;
        atLineStart_ = true;
        if (++result_.linesRead % kReadProgressEvery == 0 && onProgress_) onProgress_(result_.linesRead);
    }

    void endKeptLine() {
        result_.kept.append("\r\n", 2);
        ++result_.linesKept;
        endLine();
    }

    LineSelection sel_;
    const std::function<void(int64_t)>& onProgress_;
    bool plainKeyword_;
    State state_ = State::Passing;
    bool atLineStart_ = true;  // the next byte begins a line
    size_t matched_ = 0;
    const char* endOfLog_ = nullptr;
    LogScan result_;
};

constexpr size_t kFmtPiece = size_t{32} << 10;

// The FMT lines of a text log, found beside the keyword scan in the same blocks. A line
// start is rare to be an "F" in a log, so memchr hops from one to the next.
class FmtLines {
public:
    explicit FmtLines(FmtCatalogue& formats) : formats_(formats) {}

    void feed(const char* p, const char* const end) {
        if (p == end) return;
        const bool startsLine = atLineStart_;
        atLineStart_ = end[-1] == '\n';
        const char* q = p;
        if (collecting_) {
            const auto* lf = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(end - q)));
            take(q, lf ? lf : end);
            if (!lf) return;
            define();
            q = lf + 1;
        }
        while (q < end) {
            const auto* f = static_cast<const char*>(std::memchr(q, 'F', static_cast<size_t>(end - q)));
            if (!f) return;
            const bool other = end - f >= 5 && std::memcmp(f, "FMT, ", 5) != 0;
            if (!other && (f == p ? startsLine : f[-1] == '\n')) {
                collecting_ = true;
                const auto* lf = static_cast<const char*>(std::memchr(f, '\n', static_cast<size_t>(end - f)));
                take(f, lf ? lf : end);
                if (!lf) return;
                define();
                q = lf + 1;
            } else {
                q = f + 1;
            }
        }
    }

    void finish() {
        if (collecting_) define();
    }

private:
    static constexpr size_t kLongest = 4096;  // far beyond any FMT line; longer ones are no FMT

    void take(const char* p, const char* end) {
        for (; p < end && line_.size() <= kLongest; ++p)
            if (*p != '\r') line_.push_back(*p);
    }

    void define() {
        if (line_.size() <= kLongest && std::string_view(line_).starts_with("FMT, "))
            if (auto f = parseFmtLine(line_)) formats_.define(std::move(*f));
        line_.clear();
        collecting_ = false;
    }

    FmtCatalogue& formats_;
    bool atLineStart_ = true;
    bool collecting_ = false;
    std::string line_;
};

}  // namespace

LogScan scanLog(ByteSource& source, LineSelection selection, const std::function<void(int64_t)>& onProgress,
                size_t blockSize, FmtCatalogue* formats) {
    if (blockSize == 0) blockSize = kLogBlockSize;
    const auto block = std::make_unique<char[]>(blockSize);
    Scanner scanner(selection, onProgress, source.sizeHint());
    std::optional<FmtLines> fmtLines;
    if (formats) fmtLines.emplace(*formats);
    for (;;) {
        const size_t n = source.read(block.get(), blockSize);
        if (n == 0) break;
        if (!fmtLines) {
            if (!scanner.feed(block.get(), block.get() + n)) break;
            continue;
        }
        // The FMT lines are looked for in pieces of the block just scanned, while they are
        // still in the nearest caches (32 KiB measured best, 4 KiB worst).
        bool goesOn = true;
        for (size_t at = 0; goesOn && at < n; at += kFmtPiece) {
            const char* from = block.get() + at;
            const char* to = block.get() + std::min(n, at + kFmtPiece);
            goesOn = scanner.feed(from, to);
            fmtLines->feed(from, goesOn ? to : scanner.endOfLog());
        }
        if (!goesOn) break;
    }
    if (fmtLines) fmtLines->finish();
    return scanner.finish();
}

}  // namespace morvane
