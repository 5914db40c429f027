// "加照片": the next photo name of the log's folder before every working line.
#include <string>
#include <vector>

#include "core/survey/commands.h"
#include "core/platform/large_buffer.h"
#include "core/platform/native_path.h"
#include "core/photo_folder_rules.h"
#include "core/survey/photo_census.h"
#include "core/texts.h"

namespace morvane {
namespace {

constexpr std::string_view kAfterName = "    ";

}  // namespace

void addPhotoNames(Survey& survey, Screen& screen) {
    // A folder that cannot be listed, or a name that would split its line, changes nothing.
    DirListing listing(survey.LogDir + kPhotoMask);
    requireListed(listing, survey.LogDir);
    std::vector<std::string> names;
    for (const DirEntry& e : listing.entries())
        if (isAcceptedPhoto(e)) names.push_back(e.name);
    refuseLineBreakNames(names);

    WorkingText& memo = screen.memo();
    const std::string text = memo.take();
    memo.add(texts::waitProcessing());
    screen.showNow();
    // The POS text names each photo in the code page; the listing's names are native.
    std::string photo;
    std::string result;
    reserveLarge(result, text.size() + text.size() / 2 + 64);
    int64_t i = 0;
    forEachLine(text, [&](std::string_view line) {
        // Every entry that is not a photo is passed over, however many there are in a row:
        // a limit would leave the line without its photo and skip the next one unseen.
        bool found = false;
        while (listing.hasEntry() && !found) {
            if (isAcceptedPhoto(listing.entry())) {
                photo = pathText(listing.entry().name);
                found = true;
            } else {
                listing.next();
            }
            if (i % kProgressEvery == 0) {
                memo.add(texts::pairProgress(i));
                screen.showNow();
            }
        }
        result.append(photo);
        result.append(kAfterName);
        appendJoined(result, line);
        listing.next();
        ++i;
    });
    memo.setText(std::move(result));
}

}  // namespace morvane
