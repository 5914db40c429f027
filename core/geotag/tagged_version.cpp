/*
 * Takes one photo from reading to a judged new file, and leaves at the first step that fails with
 * that step's reason. Only a Judged result carries a file: the failures after its creation destroy
 * the NewFile, which removes what it made.
 */
#include "core/geotag/tagged_version.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace morvane::geotag {

TaggedVersion writeTaggedVersion(int photoFd, const GpsPosition& position, bool overwriteGps, const std::string& folder,
                                 mode_t modeMask, std::string& bytes) {
    TaggedVersion v;
    using Step = TaggedVersion::Step;
    const auto stop = [&](Step step, std::string why) {
        v.step = step;
        v.why = std::move(why);
        // v belongs to the enclosing function, so a plain return would copy it, which its
        // unique_ptr forbids.
        return std::move(v);
    };
    if (::fstat(photoFd, &v.photo) != 0 || !readWholeFd(photoFd, bytes)) return stop(Step::Unreadable, std::strerror(errno));
    std::string why;
    const std::optional<std::vector<TiffEntry>> gps = gpsEntries(position, &why);
    if (!gps) return stop(Step::Skipped, why);
    std::optional<Tagging> tagging = tagPhoto(bytes, *gps, overwriteGps, &why);
    if (!tagging) return stop(Step::Skipped, why);
    v.tagging = std::move(*tagging);
    const Tagging& t = v.tagging;

    v.file = std::make_unique<NewFile>(folder, v.photo.st_mode & modeMask);
    const std::string_view f = bytes;
    // The tail goes in twice, as an offset in the photo and as the bytes read from there; both
    // must start at oldEnd.
    if (!v.file->ok() || !v.file->write({f.substr(0, t.oldAt), t.segment}, photoFd, static_cast<off_t>(t.oldEnd), f.substr(t.oldEnd)) ||
        !v.file->readBack(v.back)) {
        // Taken before the reset, which destroys the object that holds it.
        v.error = v.file->error();
        v.file.reset();
        return stop(Step::Unwritten, std::strerror(v.error));
    }
    why = verifyTagged(bytes, t, v.back, position);
    if (!why.empty()) {
        v.file.reset();
        // The view pointed into the mapping of the file just destroyed.
        v.back = {};
        return stop(Step::Misread, why);
    }
    v.step = Step::Judged;
    return v;
}

}  // namespace morvane::geotag
