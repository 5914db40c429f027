#include "core/survey/count_check.h"

#include "core/survey/photo_census.h"
#include "core/platform/codec.h"
#include "core/platform/native_path.h"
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
    for (DirListing listing(survey.LogDir + kPhotoMask); listing.hasEntry(); listing.next()) {
        if (!isAcceptedPhoto(listing.entry())) continue;
        ++c.photos;
        c.lastPhoto = listing.entry().name;
    }
    return c;
}

std::optional<std::string> countMismatchText(const PairingCount& c) {
    if (c.lines == c.photos) return std::nullopt;
    const std::string lines = std::to_string(c.lines);
    const std::string photos = std::to_string(c.photos);
    std::string text = utf8ToCp936("共 " + lines + " 行，照片 " + photos + " 张：");
    if (c.photos == 0) return text + utf8ToCp936("没有照片，每行前面只有四个空格。");
    if (c.lines > c.photos)
        text += utf8ToCp936("最后 " + std::to_string(c.lines - c.photos) + " 行都将重复最后一张照片的名称 ") + pathText(c.lastPhoto) +
                utf8ToCp936("。");
    else
        text += utf8ToCp936("最后 " + std::to_string(c.photos - c.lines) + " 张照片没有对应的行。");
    return text + utf8ToCp936("漏拍或地面上拍的一张照片会使之后的每张照片配上别的位置。");
}

std::string countQuestionText(const std::string& mismatch) {
    // The way out of a count that differs: pairing by time, in the flight check.
    return mismatch + "\r\n\r\n" + utf8ToCp936("要按拍摄时间配对，请停止，用「核对」(Ctrl+K) 的「按时间配对」。\r\n仍然加照片吗？");
}

}  // namespace morvane
