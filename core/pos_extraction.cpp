// "提取POS": each working line reduced to its selected fields.
#include <string>

#include "core/commands.h"
#include "core/platform/large_buffer.h"
#include "core/pos_fields.h"
#include "core/texts.h"

namespace morvane {
namespace {

constexpr int64_t kProgressEvery = 10000;

// An output line is never longer than its input line (each kept field brings the comma
// before it), so where every line ends in CR LF, as after any command, the text and one
// more CR LF hold the result. Lines with a one-byte break can only make it grow once or twice.
size_t resultBound(std::string_view text) { return text.size() + 2; }

}  // namespace

void Button1Click(Survey& survey, Screen& screen) {
    WorkingText& memo = screen.memo();
    const std::string text = memo.take();
    memo.add(texts::waitProcessing());
    screen.showNow();

    const uint32_t mask = selectedFieldMask(survey.CamSetV);
    std::string result;
    reserveLarge(result, resultBound(text));
    int64_t i = 0;
    forEachLine(text, [&](std::string_view line) {
        appendSelectedFields(line, mask, result);
        result.append("\r\n", 2);
        if (i % kProgressEvery == 0) {
            memo.add(texts::extractProgress(i));
            screen.showNow();
        }
        ++i;
    });
    memo.setText(std::move(result));
    screen.status().setText(0, texts::extractTotal(i));
}

}  // namespace morvane
