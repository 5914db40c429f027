/*
 * Counts the working lines and the accepted photos in the log's folder, then turns a difference
 * into a message and that message into a question.
 */
#include "core/survey/count_check.h"

#include "core/survey/photo_census.h"
#include "core/platform/codec.h"
#include "core/platform/native_path.h"
#include "core/texts.h"
#include "core/working_text.h"

namespace morvane {

int64_t countLines(std::string_view text) {
    int64_t lines = 0;
    forEachLine(text, [&](std::string_view) { ++lines; });
    return lines;
}

PairingCount countForPairing(const Survey& survey, std::string_view text) {
    PairingCount c;
    c.lines = countLines(text);
    // The path is LogDir and the mask joined as they stand, with no separator added. lastPhoto
    // follows the listing's order; without photos it keeps its initial value.
    for (DirListing listing(survey.LogDir + kPhotoMask); listing.hasEntry(); listing.next()) {
        if (!isAcceptedPhoto(listing.entry())) continue;
        ++c.photos;
        c.lastPhoto = listing.entry().name;
    }
    return c;
}

std::optional<std::string> countMismatchText(const PairingCount& c, Language language) {
    // 120 lines and 118 photos give a text; equal counts, 0 and 0 too, give none.
    if (c.lines == c.photos) return std::nullopt;
    return texts::countMismatch(c.lines, c.photos, c.lastPhoto, language);
}

std::string countQuestionText(const std::string& mismatch, Language language) {
    // The way out of a count that differs: pairing by time, in the flight check.
    return mismatch + "\r\n\r\n" + texts::countQuestion(language);
}

}  // namespace morvane
