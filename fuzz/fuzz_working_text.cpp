// The working text: split then join then split gives the same lines, the fast split agrees
// with a plain one, and a run of clear / add / set / take / store keeps the text equal to a
// plain model and free of NUL bytes.
#include <cstring>
#include <string>
#include <vector>

#include "core/working_text.h"
#include "fuzz/fuzz_input.h"

namespace {

// The split rule written out plainly.
std::vector<std::string> referenceSplit(std::string_view t) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < t.size()) {
        std::string line;
        while (i < t.size() && t[i] != '\r' && t[i] != '\n' && t[i] != '\0') line.push_back(t[i++]);
        lines.push_back(line);
        if (i == t.size() || t[i] == '\0') break;
        if (t[i] == '\r') ++i;
        if (i < t.size() && t[i] == '\n') ++i;
    }
    return lines;
}

std::string withoutNul(std::string_view s) {
    std::string r;
    for (const char c : s)
        if (c != '\0') r.push_back(c);
    return r;
}

void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    morvane::fuzz::FuzzInput in(data, size);

    // Split, join, split.
    {
        const std::string_view t(reinterpret_cast<const char*>(data), size);
        const std::vector<std::string> lines = morvane::splitLines(t);
        require(lines == referenceSplit(t));
        const std::string joined = morvane::joinLines(lines);
        require(morvane::splitLines(joined) == lines);
        require(morvane::joinLines(morvane::splitLines(joined)) == joined);
    }

    morvane::WorkingText memo;
    std::string model = "Memo1\r\n";
    while (!in.empty()) {
        const uint8_t op = in.byte() % 5;
        const std::string_view s = in.piece(40);
        switch (op) {
        case 0:
            memo.clear();
            model.clear();
            break;
        case 1: {
            const bool endsWithBreak = model.size() >= 2 && model.ends_with("\r\n");
            model = (model.empty() || endsWithBreak) ? model + std::string(s) + "\r\n" : model + "\r\n" + std::string(s);
            model = withoutNul(model);
            memo.add(s);
            break;
        }
        case 2:
            memo.setText(std::string(s));
            model = withoutNul(s);
            break;
        case 3:
            require(memo.take() == model);
            model.clear();
            break;
        case 4: {
            std::vector<std::string> lines = referenceSplit(s);
            memo.storeLines(lines);
            std::string joined;
            for (const auto& l : lines) joined += l + "\r\n";
            model = withoutNul(joined);
            break;
        }
        }
        require(memo.text() == model);
        require(std::memchr(memo.text().data(), '\0', memo.text().size()) == nullptr);
    }
    return 0;
}
