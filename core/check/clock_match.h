#pragma once
// Matching photo times to trigger times when the camera's clock is off by an unknown amount
// (zone, drift, never set): the offset that most photo − trigger differences agree on, then
// pairs settled smallest residual first over the whole flight, a tighter second pass, and a
// drift fit with a re-match. Times only; no files, no report.
#include <cstdint>
#include <optional>
#include <vector>

namespace morvane::check {

struct ClockMatchInput {
    std::vector<int64_t> triggers;  // UTC, microseconds, any order
    std::vector<int64_t> photos;    // camera clock, microseconds, already centred on their resolution
    int64_t resolutionUs = 1'000'000;  // the photo times' resolution (1 s without SubSec)
    std::vector<int64_t> photoResolutionsUs;  // per photo, when they differ; empty: resolutionUs
    std::optional<int64_t> offsetUs;   // the user's offset at the first trigger: no search
};

struct ClockCandidate {
    int64_t offsetUs = 0;
    int pairs = 0;
};

struct ClockMatch {
    std::vector<int> photoOfTrigger;  // per input trigger: the input photo index, or -1
    std::vector<int> triggerOfPhoto;  // per input photo: the input trigger index, or -1
    int matched = 0;
    int64_t firstTriggerUs = 0;  // the earliest trigger time: where offsetUs holds
    int64_t offsetUs = 0;        // photo clock minus UTC at firstTriggerUs
    double drift = 0;            // the clock's rate error (1e-6 is 1 ppm)
    int64_t toleranceUs = 0;     // the first pass's tolerance
    int64_t tightToleranceUs = 0;  // the second pass's
    bool ambiguous = false;      // the two best offsets hold pairs within kAmbiguityMargin
    std::vector<ClockCandidate> candidates;  // the best offset, then the best one an interval away

    // The UTC instant that a photo clock reading stands for under the fitted clock.
    int64_t utcOf(int64_t photoUs) const;
};

// Offsets whose pair counts differ by this much or less cannot be told apart.
constexpr int kAmbiguityMargin = 2;

ClockMatch matchClocks(const ClockMatchInput& input);

}  // namespace morvane::check
