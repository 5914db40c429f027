// The flight check: photo times against trigger times.
#include "core/check/flight_check.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/check/clock_match.h"
#include "core/check/photo_exif.h"
#include "core/check/photo_folder.h"
#include "core/check/report_text.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/platform/native_path.h"

namespace morvane::check {
namespace {

int chosenCamera(const TriggerLog& log, const std::optional<int>& wanted) {
    if (wanted) {
        if (std::find(log.cameras.begin(), log.cameras.end(), *wanted) != log.cameras.end()) return *wanted;
        std::string have;
        for (const int c : log.cameras) have += (have.empty() ? "" : ", ") + std::to_string(c);
        throw Failure("The log has no triggers of camera " + std::to_string(*wanted) + " (it has " +
                      (have.empty() ? "none" : have) + ")");
    }
    // The instance with the most lines; of equals, the lowest.
    std::map<int, int64_t> count;
    for (const TriggerRow& r : log.rows) ++count[r.camera];
    int best = log.cameras.empty() ? 0 : log.cameras.front();
    for (const auto& [camera, n] : count)
        if (n > count[best]) best = camera;
    return best;
}

constexpr int64_t kSecond = 1'000'000;

}  // namespace

namespace {
FlightReport matchTimes(FlightReport report, std::optional<Micros> offset);
}  // namespace

FlightReport checkFlight(const Survey& survey, const CheckOptions& options, const CheckProgress& progress) {
    const TriggerLog log = readTriggers(survey);
    FlightReport report;
    report.cameras = log.cameras;
    report.camera = chosenCamera(log, options.camera);
    report.untimedTriggers = static_cast<int>(log.untimed);
    for (const TriggerRow& r : log.rows)
        if (r.camera == report.camera) report.triggers.push_back(r);

    report.photoFolder = options.photoDir ? *options.photoDir : survey.LogDir;
    const std::vector<std::string> names = listPhotos(report.photoFolder);
    std::string folder = report.photoFolder.empty() ? "./" : report.photoFolder;
    if (!folder.ends_with('/')) folder += '/';
    const int total = static_cast<int>(names.size());
    for (int i = 0; i < total; ++i) {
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
    return matchTimes(std::move(report), options.offset);
}

FlightReport matchFlight(FlightReport read, Micros offset) { return matchTimes(std::move(read), offset); }

namespace {

FlightReport matchTimes(FlightReport report, std::optional<Micros> offset) {
    // Whatever an earlier match left goes: the times alone decide.
    for (PhotoRow& p : report.photos) p.correctedTime.reset(), p.trigger = -1;
    for (TriggerRow& t : report.triggers) t.photo = -1, t.residualSeconds = 0;
    report.candidates.clear();
    report.maxResidualSeconds = 0;

    // A time without SubSec was truncated to its second: its middle is the best guess.
    ClockMatchInput input;
    std::vector<int> photoOfInput;
    int64_t resolution = 0;
    const auto centred = [](const PhotoRow& p) {
        return p.cameraTime->time_since_epoch().count() + (p.subSecDigits == 0 ? kSecond / 2 : 0);
    };
    for (size_t i = 0; i < report.photos.size(); ++i) {
        const PhotoRow& p = report.photos[i];
        if (!p.cameraTime) continue;
        input.photos.push_back(centred(p));
        photoOfInput.push_back(static_cast<int>(i));
        int64_t step = kSecond;
        for (int d = 0; d < p.subSecDigits; ++d) step /= 10;
        input.photoResolutionsUs.push_back(step);
        resolution = std::max(resolution, step);
    }
    input.resolutionUs = resolution ? resolution : kSecond;
    for (const TriggerRow& t : report.triggers) input.triggers.push_back(t.utc.time_since_epoch().count());
    if (offset) input.offsetUs = offset->count();

    const ClockMatch match = matchClocks(input);
    report.offset = Micros{match.offsetUs};
    report.offsetGiven = offset.has_value();
    report.driftPpm = match.drift * 1e6;
    report.tolerance = Micros{match.toleranceUs};
    report.tightTolerance = Micros{match.tightToleranceUs};
    report.ambiguous = match.ambiguous;
    for (const ClockCandidate& c : match.candidates) report.candidates.push_back({Micros{c.offsetUs}, c.pairs});
    report.matched = match.matched;
    for (size_t k = 0; k < photoOfInput.size(); ++k) {
        PhotoRow& p = report.photos[static_cast<size_t>(photoOfInput[k])];
        p.correctedTime = UtcTime{Micros{match.utcOf(input.photos[k])}};
        const int t = match.triggerOfPhoto[k];
        if (t < 0) continue;
        TriggerRow& trig = report.triggers[static_cast<size_t>(t)];
        p.trigger = t;
        trig.photo = photoOfInput[k];
        trig.residualSeconds = static_cast<double>((*p.correctedTime - trig.utc).count()) / 1e6;
        report.maxResidualSeconds = std::max(report.maxResidualSeconds, std::abs(trig.residualSeconds));
    }
    report.verdict = verdictOf(report);
    return report;
}

}  // namespace

}  // namespace morvane::check
