// The geotagging's writer on any bytes: a JPEG comes out tagged, or is refused with a reason;
// never a crash. What comes out is always a well-formed JPEG with the original's bytes
// outside the segment and the old TIFF bytes in their places. The read-back through the
// check's EXIF reader may still refuse it (a segment that libexif cannot follow, such as an
// IFD0 entry of no known type before the pointer: the runner then removes the copy), but a
// copy that it accepts reads back as written. The same holds when tagged again over its own tags.
// The first byte chooses the position and whether existing GPS tags are replaced.
#include <chrono>
#include <string>

#include "core/geotag/tagged_photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane;
    using namespace std::chrono;
    if (size == 0) return 0;
    static const geotag::GpsPosition kPositions[] = {
        {"30.3484544", "100.0045821", "572.21", check::UtcTime{sys_days{year{2024} / 2 / 6}} + milliseconds{27'182'345}},
        {"-89.9999999", "-179.9999999", "-431.5", check::UtcTime{sys_days{year{1999} / 12 / 31}} + milliseconds{86'399'999}},
        {"0", "0.000000000001", "0.0000001", check::UtcTime{}},
    };
    const geotag::GpsPosition& position = kPositions[(data[0] >> 1) % 3];
    const bool overwrite = data[0] & 1;
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string skipped;
    const auto gps = geotag::gpsEntries(position, &skipped);
    if (!gps) __builtin_trap();
    const std::optional<geotag::Tagging> t = geotag::tagPhoto(file, *gps, overwrite, &skipped);
    if (!t) {
        if (skipped.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const std::string tagged = file.substr(0, t->oldAt) + t->segment + file.substr(t->oldEnd);
    if (t->segment.size() > 65537) __builtin_trap();
    // Only the reader may disagree (an old value whose offset points past the old segment
    // now finds appended bytes, say); the bytes are the writer's and must always be right.
    const auto readerOnly = [](const std::string& problem) {
        return problem.empty() || problem.ends_with("reads back differently") || problem == "the photo's own time reads differently";
    };
    const std::string problem = geotag::verifyTagged(file, *t, tagged, position);
    if (!readerOnly(problem)) __builtin_trap();
    if (!problem.empty()) return 0;
    // Tagged once more with replacing: still judged right (the appended IFD read as the old one).
    const std::optional<geotag::Tagging> again = geotag::tagPhoto(tagged, *gps, true, &skipped);
    if (again && !readerOnly(geotag::verifyTagged(tagged, *again, tagged.substr(0, again->oldAt) + again->segment + tagged.substr(again->oldEnd), position)))
        __builtin_trap();
    return 0;
}
