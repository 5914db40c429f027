#include "core/flightlog/text_log_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/flightlog/line_kernel.h"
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

// One FMT line, read beside the keyword scan from the line start where the kernel stopped:
// its bytes, CRs left out, are compared with "FMT, " and, while they match, gathered up to
// the LF, which may be blocks later.
class FmtLine {
public:
    FmtLine(FmtCatalogue& formats, const int64_t& keptSoFar) : formats_(formats), keptSoFar_(keptSoFar) {}

    bool active() const { return active_; }

    void begin(const char* p, const char* end) {
        active_ = true;
        line_.clear();
        feed(p, end);
    }

    // Goes on with the line's bytes from p, up to its LF or end.
    void feed(const char* p, const char* const end) {
        for (; p < end; ++p) {
            const char c = *p;
            if (c == '\r') continue;
            if (c == '\n') {
                define();
                return;
            }
            const size_t at = line_.size();
            if ((at < kFmtLineStart.size() && c != kFmtLineStart[at]) || at == kLongest) {
                active_ = false;
                return;
            }
            line_.push_back(c);
        }
    }

    // The log's last line may be an FMT line without a line end.
    void finish() {
        if (active_) define();
    }

private:
    static constexpr size_t kLongest = 4096;  // far beyond any FMT line; longer ones are no FMT

    void define() {
        active_ = false;
        if (line_.size() < kFmtLineStart.size()) return;
        if (auto f = parseFmtLine(line_)) formats_.define(std::move(*f), keptSoFar_);
    }

    FmtCatalogue& formats_;
    const int64_t& keptSoFar_;  // the lines kept before this one
    bool active_ = false;
    std::string line_;
};

// Lines that are not kept go through the line kernel in bulk; a candidate line start (see
// line_kernel.h) is looked at byte by byte until it is known to be kept, passed over or the
// end of the log.
class Scanner {
public:
    Scanner(LineSelection selection, const ReadProgress& onProgress, size_t sizeHint,
            FmtCatalogue* formats, std::string keptRoom)
        : sel_(selection),
          onProgress_(onProgress),
          targets_{selection.keyword, formats != nullptr},
          // A line whose bytes begin with such a keyword is kept: no CR to drop and no LF to
          // end the line in the keyword, and no 0x1A that could end the log instead.
          plainKeyword_(!selection.keyword.empty() && selection.keyword.front() != kEndOfLog &&
                        selection.keyword.find_first_of("\r\n") == std::string_view::npos) {
        // Kept lines are the log's bytes with CR LF for their line ends, so where most
        // lines are kept the text ends up about the log's size. Reserving that once saves
        // growing by doubling, which copies the text and writes twice its size; the pages
        // of the reservation that no kept line reaches are never touched.
        result_.kept = std::move(keptRoom);
        result_.kept.clear();
        if (sizeHint > 0 && (sel_.keepAll || !sel_.keyword.empty()) && !sel_.sink)
            reserveLarge(result_.kept, sizeHint + sizeHint / 16 + 2);
        if (formats) fmtLine_.emplace(*formats, result_.linesKept);
    }

    // Feeds one block; false once the log has ended at a 0x1A line.
    bool feed(const char* p, const char* const end) {
        if (fmtLine_ && fmtLine_->active()) fmtLine_->feed(p, end);
        while (p < end) {
            switch (state_) {
            case State::Passing:
                if (sel_.keepAll) {
                    if (*p == kEndOfLog) return stopAt(p);  // only ever at a line start here
                    lineStart(p, end);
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
                    result_.keptLineNumbers.push_back(result_.linesRead + 1);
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
                    lineStart(p, end);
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
        if (fmtLine_) fmtLine_->finish();
        // Bytes after the last LF form one more line.
        if (state_ == State::Copying) endKeptLine();
        else if (state_ == State::Matching || !atLineStart_) endLine();
        releaseUnusedReserve(result_.kept);
        return std::move(result_);
    }

    void drain() { drainKept(result_, sel_.sink); }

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
        const LineStep s = scanLineStarts(p, end, atLineStart_, targets_, toProgress);
        if (s.stop != p) atLineStart_ = s.stop[-1] == '\n';
        p = s.stop;
        if (s.lineEnds > 0) {
            result_.linesRead += static_cast<int64_t>(s.lineEnds);
            if (result_.linesRead % kReadProgressEvery == 0 && onProgress_) onProgress_(result_.linesRead);
        }
        if (!s.candidate) return true;
        if (*p == kEndOfLog) return false;
        lineStart(p, end);
        atLineStart_ = false;
        if (sel_.keyword.empty()) {
            ++p;  // a CR or an F at the start of a line that nothing keeps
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

    // A line start that may begin an FMT line, known to be none of the log's end.
    void lineStart(const char* p, const char* end) {
        if (fmtLine_ && (*p == kFmtLineStart.front() || *p == '\r')) fmtLine_->begin(p, end);
    }

    void endLine() {
        state_ = State::Passing;
        atLineStart_ = true;
        if (++result_.linesRead % kReadProgressEvery == 0 && onProgress_) onProgress_(result_.linesRead);
    }

    void endKeptLine() {
        result_.kept.append("\r\n", 2);
        ++result_.linesKept;
        result_.keptLineNumbers.push_back(result_.linesRead + 1);
        endLine();
    }

    LineSelection sel_;
    const ReadProgress& onProgress_;
    LineTargets targets_;
    bool plainKeyword_;
    std::optional<FmtLine> fmtLine_;
    State state_ = State::Passing;
    bool atLineStart_ = true;  // the next byte begins a line
    size_t matched_ = 0;
    const char* endOfLog_ = nullptr;
    LogScan result_;
};

}  // namespace

LogScan scanTextLog(ByteSource& source, LineSelection selection, const ReadProgress& onProgress, FmtCatalogue* formats,
                    size_t blockSize) {
    return scanTextLines(source, selection, onProgress, formats, blockSize).scan;
}

TextScan scanTextLines(ByteSource& source, LineSelection selection, const ReadProgress& onProgress,
                       FmtCatalogue* formats, size_t blockSize, std::string keptRoom) {
    if (blockSize == 0) blockSize = kLogBlockSize;
    const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    Scanner scanner(selection, onProgress, source.sizeHint(), formats, std::move(keptRoom));
    for (;;) {
        const size_t n = source.read(block.get(), blockSize);
        if (n == 0 || !scanner.feed(block.get(), block.get() + n)) break;
        scanner.drain();
    }
    const bool ended = scanner.endOfLog() != nullptr;
    return {scanner.finish(), ended};
}

}  // namespace morvane
