/*
 * Builds the text in one pass over the pattern; a value goes straight to the output and is not
 * scanned again, so a "%2" inside a photo's name stays as it is.
 */
#include "core/text_fill.h"

#include <vector>

namespace morvane {

std::string fillIn(std::string_view pattern, Language language, std::initializer_list<std::string> values) {
    const std::vector<std::string> v(values);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size() || pattern[i + 1] < '1' || pattern[i + 1] > '9') {
            out += c;
            continue;
        }
        const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
        ++i;
        if (n >= v.size()) continue;
        out += v[n];
        if (language != Language::English || v[n] != "1") continue;
        // A counted noun that is missing here keeps its plural after a 1.
        for (const std::string_view word : {" photos", " triggers", " pairs", " kept lines", " lines", " uncertain pairs",
                                            " places", " bytes", " messages"}) {
            if (pattern.substr(i + 1).starts_with(word)) {
                out += word.substr(0, word.size() - 1);
                // Leaves i on the word's last byte; the loop's ++i steps past it.
                i += word.size();
                break;
            }
        }
    }
    return out;
}

}  // namespace morvane
