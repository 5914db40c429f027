// The flight check: photo times against trigger times.
#include "core/check/flight_check.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/check/check_texts.h"
#include "core/check/clock_match.h"
#include "core/check/photo_exif.h"
#include "core/check/photo_folder.h"
#include "core/check/report_text.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/platform/native_path.h"

namespace morvane::check {
namespace {

// A wanted camera is either returned as it is or refused with a message that fits the log: one
// without camera instances, one with no camera at all, or one that holds others, which are then
// listed.
int chosenCamera(const TriggerLog& log, const std::optional<int>& wanted) {
    if (wanted) {
        if (log.cameras == std::vector<int>{0} && *wanted != 0)
            throw CheckFailure(Text::OneCamera, {std::to_string(*wanted)});
        if (std::find(log.cameras.begin(), log.cameras.end(), *wanted) != log.cameras.end()) return *wanted;
        std::string have;
        for (const int c : log.cameras) have += (have.empty() ? "" : ", ") + std::to_string(c);
        if (have.empty()) throw CheckFailure(Text::NoCameraAtAll, {std::to_string(*wanted)});
        throw CheckFailure(Text::NoSuchCamera, {std::to_string(*wanted), have});
    }
    // The instance with the most lines; of equals, the lowest.
    std::map<int, int64_t> count;
    for (const TriggerRow& r : log.rows) ++count[r.camera];
    int best = log.cameras.empty() ? 0 : log.cameras.front();
    // count[best] adds a zero entry when the starting camera has no rows; inserting into a
    // std::map leaves the loop's iterators valid. The strict comparison keeps the earlier camera
    // on a tie.
    for (const auto& [camera, n] : count)
        if (n > count[best]) best = camera;
    return best;
}

constexpr int64_t kSecond = 1'000'000;

}  // namespace

namespace {
// Declared ahead because checkTriggers and matchFlight call it before its definition in the later
// unnamed namespace.
FlightReport matchTimes(FlightReport report, std::optional<Micros> offset);
}  // namespace

// Prepares the report from the log and leaves photos and matching to checkTriggers. Rows of other
// cameras are dropped here, so from now on a trigger index counts within the chosen camera's rows
// and not within the log's.
FlightReport checkFlight(const Survey& survey, const CheckOptions& options, const CheckProgress& progress) {
    const TriggerLog log = readTriggers(survey);
    FlightReport report;
    report.cameras = log.cameras;
    report.camera = chosenCamera(log, options.camera);
    report.untimedTriggers = static_cast<int>(log.untimed);
    for (const TriggerRow& r : log.rows)
        if (r.camera == report.camera) report.triggers.push_back(r);

    report.photoFolder = options.photoDir ? *options.photoDir : survey.LogDir;
    return checkTriggers(std::move(report), options.offset, progress);
}

// Reads each listed photo once into a PhotoRow, in listing order, then hands the report to
// matchTimes. A photo without a readable time still gets its row, with the problem noted, so it
// stays in the report as unmatched.
FlightReport checkTriggers(FlightReport report, std::optional<Micros> offset, const CheckProgress& progress) {
    PhotoListing listing = listPhotos(report.photoFolder);
    report.notFiles = std::move(listing.notFiles);
    const std::vector<std::string>& names = listing.photos;
    // An empty folder means the current directory; without "./" the slash added below would turn
    // the names into paths under the root.
    std::string folder = report.photoFolder.empty() ? "./" : report.photoFolder;
    if (!folder.ends_with('/')) folder += '/';
    const int total = static_cast<int>(names.size());
    for (int i = 0; i < total; ++i) {
        // The flag is polled before each photo, so a cancel takes effect once the current one is
        // read, and no longer after the last. Relaxed order is enough because the flag publishes
        // no other data.
        if (progress.cancel && progress.cancel->load(std::memory_order_relaxed)) throw CheckCancelled{};
        PhotoExif exif = readPhotoExif(folder + names[static_cast<size_t>(i)]);
        PhotoRow row;
        row.name = names[static_cast<size_t>(i)];
        row.cameraTime = exif.time;
        row.subSecDigits = exif.subSecDigits;
        row.zone = exif.zone;
        row.gpsLat = exif.gpsLat, row.gpsLng = exif.gpsLng, row.gpsAlt = exif.gpsAlt;
        row.problem = std::move(exif.problem);
        report.photos.push_back(std::move(row));
        if (progress.onPhotos) progress.onPhotos(i + 1, total);
    }
    return matchTimes(std::move(report), offset);
}

// Works on its own copy or a moved-in report. matchTimes clears the earlier pairs, so a report can
// be matched again with one offset after another.
FlightReport matchFlight(FlightReport read, Micros offset) { return matchTimes(std::move(read), offset); }

namespace {

// Whether a camera time lies where an EXIF date can put it (years 0000 to 9999, a zone of a
// day at most), with room to spare: the match's sums of readings, spans and offsets are sized
// for such times, and a time beyond them comes from no photo.
bool withinExifDates(CameraTime t) {
    // The bound is 4e17 µs, about a twenty-third of what int64_t holds, which leaves room to add
    // several such values without overflow.
    constexpr int64_t kBoundUs = int64_t{400'000'000'000} * 1'000'000;  // some 12,700 years from 1970
    const int64_t us = t.time_since_epoch().count();
    return us >= -kBoundUs && us <= kBoundUs;
}

// Gathers the usable times into a ClockMatchInput, runs matchClocks and writes its result back
// into the rows. Both checkTriggers and matchFlight end here. Without an offset the match searches
// for one; with one it takes it as given.
FlightReport matchTimes(FlightReport report, std::optional<Micros> offset) {
    // Whatever an earlier match left goes: the times alone decide.
    for (PhotoRow& p : report.photos) p.correctedTime.reset(), p.trigger = -1, p.uncertainWith = -1, p.uncertainTrigger = -1;
    for (TriggerRow& t : report.triggers) t.photo = -1, t.residual = Micros{0}, t.close = false;
    report.candidates.clear();
    report.maxResidual = Micros{0};
    report.uncertain = 0;
    report.orderDiffers.reset();

    // A reading stands for the span its digits leave open: a time without SubSec for the
    // whole second it names.
    ClockMatchInput input;
    // Maps a position in input.photos to its index in report.photos. The two part as soon as a
    // photo is skipped: if photo 1 of 0, 1, 2 has no time, this holds 0, 2.
    std::vector<int> photoOfInput;
    report.zoneTagged = 0;
    for (size_t i = 0; i < report.photos.size(); ++i) {
        const PhotoRow& p = report.photos[i];
        report.zoneTagged += p.zone ? 1 : 0;
        // A skipped photo keeps the cleared values from above: no corrected time and trigger -1.
        if (!p.cameraTime || !withinExifDates(*p.cameraTime)) continue;
        input.photos.push_back(p.cameraTime->time_since_epoch().count());
        photoOfInput.push_back(static_cast<int>(i));
        int64_t step = kSecond;
        // Each digit divides the span by ten: two digits give 10,000 µs and six give 1. It stops
        // at 1, so further digits cannot bring the resolution to zero.
        for (int d = 0; d < p.subSecDigits && step > 1; ++d) step /= 10;
        input.photoResolutionsUs.push_back(step);
    }
    // Every trigger goes in, in report order, so trigger indices in the match are valid in the
    // report as they are; photo indices need photoOfInput.
    for (const TriggerRow& t : report.triggers) input.triggers.push_back(t.utc.time_since_epoch().count());
    if (offset) input.offsetUs = offset->count();

    const ClockMatch match = matchClocks(input);
    report.offset = Micros{match.clock.offsetUs};
    report.offsetGiven = offset.has_value();
    report.driftPpm = static_cast<double>(match.clock.driftPpb) / 1000;
    report.tolerance = Micros{match.toleranceUs};
    report.interval = Micros{match.intervalUs};
    report.resolution = Micros{match.resolutionUs};
    report.coarse = match.coarse;
    report.closeGap = Micros{match.closeUs};
    for (const int t : match.closeTriggers) report.triggers[static_cast<size_t>(t)].close = true;
    report.ambiguous = match.ambiguous;
    // The candidates' pairs in the report's own indices (photos with a time only took part).
    for (const ClockCandidate& c : match.candidates) {
        OffsetCandidate o{Micros{c.clock.offsetUs}, c.pairs, Micros{c.spreadUs}, static_cast<double>(c.clock.driftPpb) / 1000, {}};
        o.triggerOfPhoto.assign(report.photos.size(), -1);
        // Photos that took no part keep the -1 assigned above, so the vector can be indexed like
        // report.photos.
        for (size_t k = 0; k < photoOfInput.size(); ++k) o.triggerOfPhoto[static_cast<size_t>(photoOfInput[k])] = c.triggerOfPhoto[k];
        report.candidates.push_back(std::move(o));
    }
    report.matched = match.matched;
    for (size_t k = 0; k < photoOfInput.size(); ++k) {
        PhotoRow& p = report.photos[static_cast<size_t>(photoOfInput[k])];
        // Half the resolution is added to reach the middle of the reading: a whole-second time of
        // 12:00:05 is converted as 12:00:05.5. This comes before the test for a trigger, so
        // unmatched photos get a corrected time too.
        p.correctedTime = UtcTime{Micros{match.clock.utcOf(input.photos[k] + input.photoResolutionsUs[k] / 2)}};
        // This is a photo index and must be translated, while the uncertain trigger below is
        // copied unchanged.
        if (match.uncertainWith[k] >= 0) p.uncertainWith = photoOfInput[static_cast<size_t>(match.uncertainWith[k])];
        p.uncertainTrigger = match.uncertainTrigger[k];
        const int t = match.triggerOfPhoto[k];
        if (t < 0) continue;
        TriggerRow& trig = report.triggers[static_cast<size_t>(t)];
        // The pair is stored on both sides, photo to trigger and trigger to photo, and the two
        // must stay in step.
        p.trigger = t;
        trig.photo = photoOfInput[k];
        trig.residual = Micros{match.residualUs[k]};
        report.maxResidual = std::max(report.maxResidual, Micros{std::abs(match.residualUs[k])});
        // Reached by matched photos alone, and after both uncertain fields are set, since
        // uncertain() reads them.
        report.uncertain += p.uncertain() ? 1 : 0;
    }
    // The order pairing (the n-th photo with the n-th line) beside the pairs by time.
    if (report.photos.size() == report.triggers.size() && !report.ambiguous) {
        int differ = 0;
        // An unmatched photo holds -1 and so counts as differing. Photos with triggers 0, 2, 1
        // give 2.
        for (size_t i = 0; i < report.photos.size(); ++i) differ += report.photos[i].trigger != static_cast<int>(i) ? 1 : 0;
        report.orderDiffers = differ;
    }
    // Comes last because the verdict is drawn from the report as filled in above.
    report.verdict = verdictOf(report);
    return report;
}

}  // namespace

}  // namespace morvane::check
