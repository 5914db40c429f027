#include "core/check/clock_match.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace morvane::check {
namespace {

// The photo clock as a line against UTC: photo − utc = offset + drift × (utc − t0).
struct Clock {
    int64_t t0 = 0;
    double offset = 0;  // microseconds
    double drift = 0;
    double utcOf(int64_t photo) const { return static_cast<double>(t0) + (static_cast<double>(photo - t0) - offset) / (1 + drift); }
};

struct Sorted {
    std::vector<int64_t> times;  // ascending
    std::vector<int> index;      // input index of each
    std::vector<double> half;    // photos: half the time's resolution (the true time lies within it)
};

Sorted sortedOf(const std::vector<int64_t>& v) {
    Sorted s;
    s.index.resize(v.size());
    std::iota(s.index.begin(), s.index.end(), 0);
    std::stable_sort(s.index.begin(), s.index.end(), [&](int a, int b) { return v[a] < v[b]; });
    s.times.reserve(v.size());
    for (const int i : s.index) s.times.push_back(v[i]);
    return s;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const double hi = v[mid];
    if (v.size() % 2) return hi;
    return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)) + hi) / 2;
}

// A photo time truncated to its resolution stands for a span: centred, the true time lies
// within half a resolution of it, and a trigger inside that span fits it perfectly.
double deadZone(double residual, double half) { return std::max(0.0, std::abs(residual) - half); }

// One pass: every photo − trigger pair within tolerance under the clock, settled smallest
// residual first over the whole flight, so that an extra photo cannot take the trigger of
// a photo that fits it better; of residuals within the photo's resolution, the smaller
// first. pairOfPhoto[j] = sorted trigger i or -1.
std::vector<int> matchPass(const Sorted& trig, const Sorted& photo, const Clock& clock, double tolerance) {
    struct Candidate {
        double beyond, residual;
        int photo, trigger;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(photo.times.size() * 2);
    for (size_t j = 0; j < photo.times.size(); ++j) {
        const double utc = clock.utcOf(photo.times[j]);
        const double half = photo.half[j];
        const double reach = tolerance;
        auto it = std::lower_bound(trig.times.begin(), trig.times.end(), static_cast<int64_t>(std::floor(utc - reach)));
        for (; it != trig.times.end() && static_cast<double>(*it) <= utc + reach; ++it) {
            const double r = std::abs(utc - static_cast<double>(*it));
            if (r <= reach)
                candidates.push_back({deadZone(r, half), r, static_cast<int>(j), static_cast<int>(it - trig.times.begin())});
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.beyond, a.residual, a.photo, a.trigger) < std::tie(b.beyond, b.residual, b.photo, b.trigger);
    });
    std::vector<int> pairOfPhoto(photo.times.size(), -1);
    std::vector<char> taken(trig.times.size(), 0);
    for (const Candidate& c : candidates) {
        if (pairOfPhoto[static_cast<size_t>(c.photo)] >= 0 || taken[static_cast<size_t>(c.trigger)]) continue;
        pairOfPhoto[static_cast<size_t>(c.photo)] = c.trigger;
        taken[static_cast<size_t>(c.trigger)] = 1;
    }
    return pairOfPhoto;
}

int countPairs(const std::vector<int>& pairOfPhoto) {
    return static_cast<int>(std::count_if(pairOfPhoto.begin(), pairOfPhoto.end(), [](int i) { return i >= 0; }));
}

// Least squares of photo − trigger against trigger time. A truncated photo time only says
// that the difference lies within half a resolution of it: each round takes the value in
// that span nearest to the line so far, so that the line may pass anywhere through the
// spans (truncation at a steady phase makes a staircase that a plain fit would follow).
// Without two distinct times, or with too few pairs, the rate is 0.
Clock fitClock(const Sorted& trig, const Sorted& photo, const std::vector<int>& pairOfPhoto, Clock clock) {
    std::vector<std::pair<double, double>> xy;  // (trigger − t0, photo − trigger)
    std::vector<double> half;
    for (size_t j = 0; j < pairOfPhoto.size(); ++j) {
        if (pairOfPhoto[j] < 0) continue;
        const int64_t t = trig.times[static_cast<size_t>(pairOfPhoto[j])];
        xy.emplace_back(static_cast<double>(t - clock.t0), static_cast<double>(photo.times[j] - t));
        half.push_back(photo.half[j]);
    }
    if (xy.empty()) return clock;
    for (int round = 0; round < 12; ++round) {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (size_t i = 0; i < xy.size(); ++i) {
            const auto [x, d] = xy[i];
            const double y = round == 0 ? d : std::clamp(clock.offset + clock.drift * x, d - half[i], d + half[i]);
            n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double varX = sxx - sx * sx / n;
        clock.drift = 0;
        clock.offset = sy / n;
        if (n >= 3 && varX > 0) {
            const double drift = (sxy - sx * sy / n) / varX;
            const double offset = (sy - drift * sx) / n;
            // A rate that the noise of the residuals could make is no drift: on a short
            // flight the camera's latency alone tilts the line by thousands of ppm.
            double sse = 0;
            for (size_t i = 0; i < xy.size(); ++i) {
                const auto [x, d] = xy[i];
                const double y = round == 0 ? d : std::clamp(offset + drift * x, d - half[i], d + half[i]);
                sse += (y - offset - drift * x) * (y - offset - drift * x);
            }
            const double standardError = std::sqrt(sse / std::max(1.0, n - 2) / varX);
            if (std::abs(drift) > 3 * standardError) clock.drift = drift, clock.offset = offset;
        }
    }
    return clock;
}

// Matches, fits the drift, and matches again until the pairs stand still: each round lets
// the pairs reach further along the flight as the drift fit improves. The clock is updated.
std::vector<int> settle(const Sorted& trig, const Sorted& photo, Clock& clock, double tol) {
    std::vector<int> pairs = matchPass(trig, photo, clock, tol);
    for (int round = 0; round < 32; ++round) {
        const Clock fitted = fitClock(trig, photo, pairs, clock);
        std::vector<int> again = matchPass(trig, photo, fitted, tol);
        // A fit that holds fewer pairs has followed noise (truncated times at a steady
        // phase make a staircase, not a line): keep the clock that held more.
        if (countPairs(again) < countPairs(pairs)) break;
        const bool same = again == pairs;
        clock = fitted;
        pairs = std::move(again);
        if (same) break;
    }
    return pairs;
}

// The windows of the difference histogram: bins of the tolerance's width, counted over all
// photo − trigger differences. The best window of that width lies within two adjacent bins.
struct Histogram {
    int64_t base = 0, width = 1;
    std::vector<uint32_t> dense;
    std::unordered_map<int64_t, uint32_t> sparse;  // when the differences spread too far
    std::vector<std::pair<int64_t, uint32_t>> pairSums() const;  // (first bin, count of it and the next)
};

std::vector<std::pair<int64_t, uint32_t>> Histogram::pairSums() const {
    std::vector<std::pair<int64_t, uint32_t>> sums;
    if (!dense.empty()) {
        for (size_t i = 0; i + 1 <= dense.size(); ++i) {
            const uint32_t s = dense[i] + (i + 1 < dense.size() ? dense[i + 1] : 0);
            if (s) sums.emplace_back(static_cast<int64_t>(i), s);
        }
    } else {
        for (const auto& [bin, count] : sparse) {
            const auto next = sparse.find(bin + 1);
            sums.emplace_back(bin, count + (next == sparse.end() ? 0 : next->second));
            if (!sparse.contains(bin - 1)) sums.emplace_back(bin - 1, count);
        }
    }
    return sums;
}

Histogram histogramOf(const Sorted& trig, const Sorted& photo, int64_t width) {
    Histogram h;
    h.width = width;
    h.base = photo.times.front() - trig.times.back();
    const int64_t span = photo.times.back() - trig.times.front() - h.base;
    const double inv = 1.0 / static_cast<double>(width);
    constexpr int64_t kDenseBins = int64_t{1} << 24;
    if (span / width < kDenseBins) {
        h.dense.assign(static_cast<size_t>(span / width + 2), 0);
        uint32_t* bins = h.dense.data();
        for (const int64_t p : photo.times) {
            const int64_t from = p - h.base;
            for (const int64_t t : trig.times) ++bins[static_cast<size_t>(static_cast<double>(from - t) * inv)];
        }
    } else {
        for (const int64_t p : photo.times)
            for (const int64_t t : trig.times) ++h.sparse[(p - t - h.base) / width];
    }
    return h;
}

// Within [lo, hi): the window of the tolerance's width that holds most differences, and
// the median inside it. (count, median)
std::pair<int, int64_t> bestWindow(const Sorted& trig, const Sorted& photo, int64_t lo, int64_t hi, int64_t width) {
    std::vector<int64_t> d;
    for (const int64_t p : photo.times) {
        // p − t in [lo, hi)  <=>  t in (p − hi, p − lo]
        auto it = std::upper_bound(trig.times.begin(), trig.times.end(), p - hi);
        for (; it != trig.times.end() && *it <= p - lo; ++it) d.push_back(p - *it);
    }
    if (d.empty()) return {0, lo};
    std::sort(d.begin(), d.end());
    size_t bestFrom = 0, bestCount = 0;
    for (size_t a = 0, b = 0; a < d.size(); ++a) {
        while (b < d.size() && d[b] - d[a] <= width) ++b;
        if (b - a > bestCount) bestCount = b - a, bestFrom = a;
    }
    const size_t m = bestFrom + bestCount / 2;
    const int64_t med = bestCount % 2 ? d[m] : d[m - 1] + (d[m] - d[m - 1]) / 2;
    return {static_cast<int>(bestCount), med};
}

struct Found {
    int64_t offset;
    int windowCount;
    int pairs;
};

// The best few windows of the histogram as offsets, each with the pairs it holds.
std::vector<Found> offsetsOf(const Sorted& trig, const Sorted& photo, const Histogram& h,
                             const std::vector<std::pair<int64_t, uint32_t>>& sums, size_t howMany, double tolerance,
                             int64_t t0) {
    std::vector<std::pair<int64_t, uint32_t>> top(sums);
    const size_t n = std::min(howMany, top.size());
    std::partial_sort(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(n), top.end(),
                      [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    std::vector<Found> found;
    for (size_t k = 0; k < n; ++k) {
        const int64_t lo = h.base + top[k].first * h.width;
        const auto [count, med] = bestWindow(trig, photo, lo, lo + 2 * h.width, h.width);
        const Clock clock{t0, static_cast<double>(med), 0};
        found.push_back({med, count, countPairs(matchPass(trig, photo, clock, tolerance))});
    }
    return found;
}

}  // namespace

int64_t ClockMatch::utcOf(int64_t photoUs) const {
    return std::llround(Clock{firstTriggerUs, static_cast<double>(offsetUs), drift}.utcOf(photoUs));
}

ClockMatch matchClocks(const ClockMatchInput& input) {
    ClockMatch result;
    result.photoOfTrigger.assign(input.triggers.size(), -1);
    result.triggerOfPhoto.assign(input.photos.size(), -1);
    const Sorted trig = sortedOf(input.triggers);
    Sorted photo = sortedOf(input.photos);
    for (const int i : photo.index) {
        const int64_t r = input.photoResolutionsUs.empty() ? input.resolutionUs : input.photoResolutionsUs[static_cast<size_t>(i)];
        photo.half.push_back(static_cast<double>(r) / 2);
    }

    // Tolerance: half the shortest positive trigger interval, 1 s without two distinct times.
    std::vector<double> intervals;
    for (size_t i = 1; i < trig.times.size(); ++i)
        if (trig.times[i] > trig.times[i - 1]) intervals.push_back(static_cast<double>(trig.times[i] - trig.times[i - 1]));
    const int64_t tolerance =
        intervals.empty() ? 1'000'000 : std::max<int64_t>(1, static_cast<int64_t>(*std::min_element(intervals.begin(), intervals.end())) / 2);
    const double medianInterval = intervals.empty() ? 2.0 * static_cast<double>(tolerance) : median(intervals);
    result.toleranceUs = result.tightToleranceUs = tolerance;
    if (trig.times.empty() || photo.times.empty()) {
        if (input.offsetUs) result.offsetUs = *input.offsetUs;
        return result;
    }
    const int64_t t0 = trig.times.front();
    result.firstTriggerUs = t0;
    const double tol = static_cast<double>(tolerance);

    Clock clock{t0, 0, 0};
    if (input.offsetUs) {
        clock.offset = static_cast<double>(*input.offsetUs);
    } else {
        const Histogram h = histogramOf(trig, photo, tolerance);
        const auto sums = h.pairSums();
        std::vector<Found> best = offsetsOf(trig, photo, h, sums, 4, tol, t0);
        const auto byPairs = [](const Found& a, const Found& b) {
            return a.pairs != b.pairs ? a.pairs > b.pairs : a.windowCount > b.windowCount;
        };
        std::sort(best.begin(), best.end(), byPairs);
        const Found chosen = best.front();
        clock.offset = static_cast<double>(chosen.offset);
        // The best offset at least an interval away (less a tolerance for the jitter of
        // real intervals): a fixed-interval flight with a trigger missing at one end holds
        // nearly as many pairs there.
        const double away = medianInterval - tol;
        std::vector<std::pair<int64_t, uint32_t>> farSums;
        for (const auto& s : sums) {
            const double centre = static_cast<double>(h.base + s.first * h.width + h.width);
            if (std::abs(centre - clock.offset) >= away - tol) farSums.push_back(s);
        }
        std::vector<Found> far = offsetsOf(trig, photo, h, farSums, 6, tol, t0);
        far.erase(std::remove_if(far.begin(), far.end(),
                                 [&](const Found& f) { return std::abs(static_cast<double>(f.offset) - clock.offset) < away; }),
                  far.end());
        std::sort(far.begin(), far.end(), byPairs);
        const int second = far.empty() ? 0 : far.front().pairs;
        result.candidates.push_back({chosen.offset, chosen.pairs});
        if (!far.empty()) result.candidates.push_back({far.front().offset, far.front().pairs});
        result.ambiguous = chosen.pairs - second <= kAmbiguityMargin && !far.empty();
    }

    // Photos whose times were truncated to the second, taken at a steady phase against the
    // triggers, fall into two heaps one second apart when the phase straddles a second; the
    // densest window then holds one heap, and the other lies just outside the tolerance.
    // Half a resolution to either side finds the centre between them. This is decided at a
    // fixed offset: a drift fit on one heap alone would tilt to follow it.
    if (input.resolutionUs >= 200'000) {
        int most = countPairs(matchPass(trig, photo, clock, tol));
        const Clock centre = clock;
        for (const double shift : {-0.5, 0.5}) {
            Clock moved = centre;
            moved.offset += shift * static_cast<double>(input.resolutionUs);
            const int n = countPairs(matchPass(trig, photo, moved, tol));
            if (n > most) most = n, clock = moved;
        }
    }
    std::vector<int> pairs = settle(trig, photo, clock, tol);
    // The tight pass, with a tolerance from the residuals' spread. Its floor is three
    // quarters of the resolution and 0.1 s, not half: in a time truncated to the second the
    // spread of the camera's latency hides behind the truncation, and a line through the
    // truncated spans is not always at their centre; half a second lost real pairs.
    std::vector<double> residuals;
    for (size_t j = 0; j < pairs.size(); ++j)
        if (pairs[j] >= 0)
            residuals.push_back(clock.utcOf(photo.times[j]) - static_cast<double>(trig.times[static_cast<size_t>(pairs[j])]));
    if (!residuals.empty()) {
        const double mid = median(residuals);
        std::vector<double> dev;
        for (const double r : residuals) dev.push_back(std::abs(r - mid));
        const double mad = median(dev);
        const double tight =
            std::min(tol, std::max(6 * 1.4826 * mad, 0.75 * static_cast<double>(input.resolutionUs) + 100'000.0));
        result.tightToleranceUs = static_cast<int64_t>(tight);
        pairs = matchPass(trig, photo, clock, tight);
        clock = fitClock(trig, photo, pairs, clock);
        pairs = matchPass(trig, photo, clock, tight);
    }

    for (size_t j = 0; j < pairs.size(); ++j) {
        if (pairs[j] < 0) continue;
        const int p = photo.index[j], t = trig.index[static_cast<size_t>(pairs[j])];
        result.triggerOfPhoto[static_cast<size_t>(p)] = t;
        result.photoOfTrigger[static_cast<size_t>(t)] = p;
        ++result.matched;
    }
    result.offsetUs = std::llround(clock.offset);
    result.drift = clock.drift;
    return result;
}

}  // namespace morvane::check
