// The working text: the split rule agrees with its plain model, join then split gives the
// same lines, and a run of clear / add / set / take keeps the text equal to a plain model
// and free of NUL bytes.
#include <cstring>
#include <string>
#include <vector>

#include "core/working_text.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/references.h"

namespace {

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

    // The split rule against its plain model, and join then split.
    {
        const std::string_view t(reinterpret_cast<const char*>(data), size);
        std::vector<std::string> lines;
        morvane::forEachLine(t, [&](std::string_view l) { lines.emplace_back(l); });
        require(lines == morvane::testing::splitLines(t));
        std::string joined;
        for (const auto& l : lines) morvane::appendJoined(joined, l);
        require(morvane::testing::splitLines(joined) == lines);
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
            const std::string joined = morvane::testing::joinLines(morvane::testing::splitLines(s));
            memo.setText(joined);
            model = withoutNul(joined);
            break;
        }
        }
        require(memo.text() == model);
        require(std::memchr(memo.text().data(), '\0', memo.text().size()) == nullptr);
    }
    return 0;
}
