// The command "提取POS" as a whole against the lines that the split rule, the 255-field
// array and the flags give.
#include <string>
#include <vector>

#include "core/survey/commands.h"
#include "core/texts.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/references.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    morvane::fuzz::FuzzInput in(data, size);
    morvane::Survey survey;
    static constexpr int32_t kValues[] = {1, 1, 0, 2, -1, 0x10001};
    for (int n = 1; n <= morvane::FieldFlags::kCount; ++n) survey.CamSetV[n] = kValues[in.byte() % 6];
    const std::string text(in.rest());

    // The whole command on the working text.
    morvane::MemoryScreen screen;
    screen.memo().setText(text);
    const std::string want = morvane::testing::extractText(screen.memo().text(), survey.CamSetV);
    const size_t lines = morvane::testing::splitLines(screen.memo().text()).size();
    morvane::extractPos(survey, screen);
    require(screen.memo().text() == want);
    require(screen.status()[0].text == morvane::texts::extractTotal(static_cast<int64_t>(lines)));
    return 0;
}
