#pragma once
// The working text: the bytes of Memo1, with the rules that turn text into lines and back.
// Line break CR LF; the text never holds a NUL byte.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace morvane {

// Split rule: a line runs to the next CR, LF or NUL; then one CR and then one LF are
// skipped. A NUL or the end stops the split (the NUL and the rest are dropped). So a final
// line break gives no empty last line, and LF CR ends two lines.
// forEachLineUntil stops after the first line for which done(line) is true.
template <class F>
void forEachLineUntil(std::string_view text, F&& done) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\r' && *q != '\n' && *q != '\0') ++q;
        if (done(std::string_view(p, static_cast<size_t>(q - p)))) return;
        if (q == end || *q == '\0') return;
        if (*q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
}

template <class F>
void forEachLine(std::string_view text, F&& onLine) {
    forEachLineUntil(text, [&](std::string_view line) {
        onLine(line);
        return false;
    });
}

// Join rule: every line followed by CR LF; no lines give the empty text.
inline void appendJoined(std::string& joined, std::string_view line) {
    joined.append(line);
    joined.append("\r\n", 2);
}

class WorkingText {
public:
    WorkingText() : text_(std::make_shared<std::string>("Memo1\r\n")) {}

    const std::string& text() const noexcept { return *text_; }
    // The text itself, for a holder that reads it beside the working text without a copy
    // (the fast read's kept lines): a later change here leaves the holder's bytes as they are.
    std::shared_ptr<const std::string> shared() const noexcept { return text_; }

    // Empties the text.
    void clear();
    // Appends a line: after a final CR LF (or into an empty text) the line gets its own
    // CR LF; otherwise it is put after a new CR LF and gets none.
    void add(std::string_view line);
    // Replaces the whole text. Every NUL byte is dropped and all the rest kept, so that one
    // stray NUL in a log line cannot cut off the records after it.
    void setText(std::string text);
    // Read the text into a command's private copy and clear it, in one move.
    std::string take();

    // Grows with every change, so that a view can tell whether it must redraw.
    uint64_t revision() const noexcept { return revision_; }

private:
    // The text to change in place: a copy first while another holder shares it.
    std::string& own();

    std::shared_ptr<std::string> text_;
    uint64_t revision_ = 0;
};

}  // namespace morvane
