/*
 * Keeps one string copy-on-write: adding a line edits it in place unless another holder shares it,
 * the other changes swap in a new string, and each raises the revision.
 */
#include "core/working_text.h"

#include <algorithm>
#include <cstring>

namespace morvane {

std::string& WorkingText::own() {
    if (text_.use_count() > 1) text_ = std::make_shared<std::string>(*text_);
    return *text_;
}

void WorkingText::clear() {
    text_ = std::make_shared<std::string>();
    ++revision_;
}

void WorkingText::add(std::string_view line) {
    std::string& text = own();
    // Adding B to "A" gives A CR LF B, but adding it to "A CR LF" gives A CR LF B CR LF.
    const bool endsWithBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    if (text.empty() || endsWithBreak) {
        appendJoined(text, line);
    } else {
        text.append("\r\n", 2);
        text.append(line);
    }
    // A line added here may hold a NUL as well; keep the text free of them.
    if (std::memchr(line.data(), '\0', line.size()) != nullptr) std::erase(text, '\0');
    ++revision_;
}

void WorkingText::setText(std::string text) {
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) std::erase(text, '\0');
    text_ = std::make_shared<std::string>(std::move(text));
    ++revision_;
}

std::string WorkingText::take() {
    // Moves only as sole owner, since a move would change the bytes under another holder.
    std::string taken = text_.use_count() > 1 ? *text_ : std::move(*text_);
    text_ = std::make_shared<std::string>();
    ++revision_;
    return taken;
}

}  // namespace morvane
