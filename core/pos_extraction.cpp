// "提取POS": each working line reduced to its selected fields.
#include <string>

#include "core/commands.h"
#include "core/pos_fields.h"
#include "core/pos_lines.h"
#include "core/texts.h"

namespace morvane {
namespace {

constexpr int64_t kProgressEvery = 10000;

// Lines to do before the next progress line, which follows lines 0, 10000, 20000, ...
int64_t linesToProgress(int64_t done) { return (done + kProgressEvery - 1) / kProgressEvery * kProgressEvery + 1 - done; }

}  // namespace

void Button1Click(Survey& survey, Screen& screen) {
    WorkingText& memo = screen.memo();
    // The result is written into the taken text as it is read: no new buffer to fault in,
    // and the text's pages are in the cache already.
    std::string text = memo.take();
    memo.add(texts::waitProcessing());
    screen.showNow();

    const uint32_t mask = selectedFieldMask(survey.CamSetV);
    const char* p = text.data();
    const char* end = p + text.size();
    char* out = text.data();
    bool inPlace = true;
    std::string rest;  // the unread text, once the result would overtake it in place
    int64_t i = 0;
    for (;;) {
        const PosLinesStep step = extractPosLines(p, end, mask, out, linesToProgress(i), inPlace);
        i += step.lines;
        p = step.stop;
        out = step.out;
        if (step.breakPending) {
            const size_t done = static_cast<size_t>(out - text.data());
            rest.assign(p, end);
            text.resize(done);
            text.append("\r\n", 2);
            // Room for what the rest can become (see extractPosLines).
            text.resize(done + 2 + 2 * rest.size() + 18);
            out = text.data() + done + 2;
            p = rest.data();
            end = p + rest.size();
            inPlace = false;
        }
        if (step.lines > 0 && (i - 1) % kProgressEvery == 0) {
            memo.add(texts::extractProgress(i - 1));
            screen.showNow();
        }
        if (step.ended) break;
    }
    text.resize(static_cast<size_t>(out - text.data()));
    memo.setText(std::move(text));
    screen.status().setText(0, texts::extractTotal(i));
}

}  // namespace morvane
