#pragma once
// Matching photo times to trigger times when the camera's clock is off by an unknown amount
// (zone, drift, never set). A camera's photos come in the order of its shots and the log's
// triggers in the order they fired, so the pairs are a monotone alignment of the two
// sequences (gaps on either side), found by dynamic programming in a band around a clock
// model whose offset and drift are searched together. Times only, integer microseconds; no
// files, no report.
#include <cstdint>
#include <optional>
#include <vector>

namespace morvane::check {

// photo − t0 = offset + (1 + drift) × (utc − t0), t0 the first trigger's UTC.
struct ClockModel {
    int64_t t0 = 0;
    int64_t offsetUs = 0;
    int64_t driftPpb = 0;  // parts per billion (1000 is 1 ppm)
    int64_t cameraOf(int64_t utcUs) const;
    int64_t utcOf(int64_t cameraUs) const;
};

struct ClockMatchInput {
    std::vector<int64_t> triggers;  // UTC, any order
    // The camera clock readings as they stand: a reading covers [time, time + resolution),
    // a time without SubSec the whole second it names. Equal times keep their input order.
    std::vector<int64_t> photos;
    std::vector<int64_t> photoResolutionsUs;  // per photo; empty: resolutionUs for all
    int64_t resolutionUs = 1'000'000;
    std::optional<int64_t> offsetUs;  // the user's offset at the first trigger: no search
};

struct ClockCandidate {
    ClockModel clock;
    int pairs = 0;
    int64_t spreadUs = 0;            // standard deviation of the pairs' residuals
    std::vector<int> triggerOfPhoto;  // its pairs, as ClockMatch::triggerOfPhoto
};

struct ClockMatch {
    std::vector<int> photoOfTrigger;  // per input trigger: the input photo index, or -1
    std::vector<int> triggerOfPhoto;  // per input photo: the input trigger index, or -1
    std::vector<int64_t> residualUs;  // per input photo: the middle of its reading in UTC minus its trigger
    // Per input photo: the unmatched photo within the time resolution of this matched one
    // (which of the two took the trigger, times cannot tell), or -1.
    std::vector<int> uncertainWith;
    // Per input photo: the trigger without a photo within its resolution that fits it as well
    // as its own, or -1.
    std::vector<int> uncertainTrigger;
    int matched = 0;
    ClockModel clock;
    bool driftShown = false;      // the pairs show a drift beyond its uncertainty
    int64_t toleranceUs = 0;      // a pair's residual beyond the reading's span at most this
    int64_t intervalUs = 0;       // the low percentile of the trigger intervals
    int64_t resolutionUs = 0;     // the coarsest photo time resolution
    bool coarse = false;          // resolution as coarse as the interval: the order decides
    // Triggers within closeUs of the one before them: one event logged twice; never paired.
    std::vector<int> closeTriggers;  // input indices
    int64_t closeUs = 0;
    bool ambiguous = false;  // the best and the best one interval away explain the flight equally
    // The chosen model first, then the best one at least an interval away (when there is one).
    std::vector<ClockCandidate> candidates;
};

ClockMatch matchClocks(const ClockMatchInput& input);

// Whether two residual spreads of n1 and n2 pairs differ at the 1 % level (the variance ratio
// against its two-sided F bound, by the normal law of its logarithm).
bool spreadsDiffer(int64_t spread1Us, int n1, int64_t spread2Us, int n2);

}  // namespace morvane::check
