#include "core/working_text.h"

#include <algorithm>
#include <cstring>

namespace morvane {

void WorkingText::clear() {
    text_.clear();
    ++revision_;
}

void WorkingText::add(std::string_view line) {
    const bool endsWithBreak = text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "\r\n") == 0;
    if (text_.empty() || endsWithBreak) {
        appendJoined(text_, line);
    } else {
        text_.append("\r\n", 2);
        text_.append(line);
    }
    // A line added here may hold a NUL as well; keep the text free of them.
    if (std::memchr(line.data(), '\0', line.size()) != nullptr) std::erase(text_, '\0');
    ++revision_;
}

void WorkingText::setText(std::string text) {
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) std::erase(text, '\0');
    text_ = std::move(text);
    ++revision_;
}

std::string WorkingText::take() {
    std::string taken = std::move(text_);
    text_.clear();
    ++revision_;
    return taken;
}

}  // namespace morvane
