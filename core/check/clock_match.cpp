#include "core/check/clock_match.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>

namespace morvane::check {
namespace {

// A GCC and Clang extension (-Wpedantic says so): times mapped through a drift in ppb without overflow.
__extension__ using i128 = __int128;
constexpr int64_t kBillion = 1'000'000'000;
// The largest drift searched: a camera clock off by 1000 ppm, and a margin.
constexpr double kMaxDrift = 1.3e-3;
// A pair outweighs any sum of residual costs (2^40 µs is twelve days).
constexpr int64_t kPairWeight = int64_t{1} << 40;

struct Triggers {
    std::vector<int64_t> t;  // the kept triggers (not close to the one before), ascending UTC
    std::vector<int> index;  // input index of each
};

struct Photos {
    std::vector<int64_t> a, r;  // reading and resolution, ascending reading (input order on ties)
    std::vector<int> index;
    bool coarse = false;  // readings as coarse as the trigger interval
    int64_t centre(size_t j) const { return a[j] + r[j] / 2; }
};

// Where a photo's reading lies in UTC under a clock, and how a trigger fits it.
struct Span {
    int64_t lo, hi, mid;
};

Span spanOf(const ClockModel& c, const Photos& p, size_t j) {
    return {c.utcOf(p.a[j]), c.utcOf(p.a[j] + p.r[j]), c.utcOf(p.centre(j))};
}

// How far apart two camera times are, saturated: times come from any EXIF bytes, and two of
// them far apart must not overflow.
int64_t apartOf(int64_t a, int64_t b) {
    const uint64_t d = a > b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                             : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    return d > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(d);
}

// A span's window widened by the tolerance, saturated: with times far apart (any EXIF bytes,
// any log) a span may lie near the ends of the range.
int64_t windowFrom(const Span& s, int64_t tol) {
    int64_t v = 0;
    return __builtin_sub_overflow(s.lo, tol, &v) ? INT64_MIN : v;
}
int64_t windowTo(const Span& s, int64_t tol) {
    int64_t v = 0;
    return __builtin_add_overflow(s.hi, tol, &v) ? INT64_MAX : v;
}

// How far the trigger lies outside the span: 0 when the reading holds it.
int64_t beyond(const Span& s, int64_t t) { return std::max<int64_t>({0, s.lo - t, t - s.hi}); }

// The residuals first by how far they fall outside the reading, then from its middle, so
// that within a coarse reading the trigger nearer its middle wins.
int64_t costOf(const Span& s, int64_t t) { return 8 * beyond(s, t) + std::abs(s.mid - t); }

int64_t medianOf(std::vector<int64_t> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The monotone alignment with most pairs within the tolerance, then the smallest residual
// cost: dynamic programming over the pairs that the band around the clock allows (a few per
// photo), with a prefix maximum over the triggers (Fenwick tree). pairOf[j]: trigger or -1.
struct Alignment {
    std::vector<int> pairOf;
    int pairs = 0;
};

Alignment align(const Triggers& trig, const Photos& photo, const ClockModel& clock, int64_t tol, int64_t pairWeight = kPairWeight) {
    const size_t n = photo.a.size(), m = trig.t.size();
    struct Edge {
        int photo, trigger, prev;
    };
    std::vector<Edge> edges;
    std::vector<std::pair<int64_t, int>> tree(m + 1, {0, -1});
    const auto query = [&](size_t i) {  // best over triggers [0, i)
        std::pair<int64_t, int> best{0, -1};
        for (; i > 0; i &= i - 1)
            if (tree[i].first > best.first) best = tree[i];
        return best;
    };
    const auto update = [&](size_t i, std::pair<int64_t, int> v) {
        for (++i; i <= m; i += i & (~i + 1))
            if (v.first > tree[i].first) tree[i] = v;
    };
    std::vector<std::pair<size_t, std::pair<int64_t, int>>> pending;
    for (size_t j = 0; j < n; ++j) {
        const Span s = spanOf(clock, photo, j);
        auto it = std::lower_bound(trig.t.begin(), trig.t.end(), windowFrom(s, tol));
        pending.clear();
        for (const int64_t to = windowTo(s, tol); it != trig.t.end() && *it <= to; ++it) {
            const size_t i = static_cast<size_t>(it - trig.t.begin());
            const auto before = query(i);
            const int id = static_cast<int>(edges.size());
            edges.push_back({static_cast<int>(j), static_cast<int>(i), before.second});
            pending.push_back({i, {before.first + pairWeight - costOf(s, *it), id}});
        }
        // A photo's own pairs must not build on each other: update after all are scored.
        for (const auto& [i, v] : pending) update(i, v);
    }
    Alignment out;
    out.pairOf.assign(n, -1);
    for (int e = query(m).second; e >= 0; e = edges[static_cast<size_t>(e)].prev) {
        out.pairOf[static_cast<size_t>(edges[static_cast<size_t>(e)].photo)] = edges[static_cast<size_t>(e)].trigger;
        ++out.pairs;
    }
    return out;
}

// A quick count of the pairs a clock holds, for ranking the search's candidates: each photo
// in turn takes the best fitting trigger after the last one taken. Linear in photos and
// triggers: the spans move forward with the readings.
// The spans in floating point (a multiplication each rather than a 128-bit division): the
// count only ranks, and a microsecond's rounding does not change it.
int greedyPairs(const Triggers& trig, const Photos& photo, const ClockModel& clock, int64_t tol) {
    int pairs = 0;
    size_t next = 0, from = 0;
    const size_t m = trig.t.size();
    const double scale = 1.0 / (1.0 + static_cast<double>(clock.driftPpb) / kBillion);
    const double base = static_cast<double>(clock.t0) + static_cast<double>(clock.offsetUs);
    const auto utc = [&](int64_t camera) {
        const double u = static_cast<double>(clock.t0) + (static_cast<double>(camera) - base) * scale;
        return static_cast<int64_t>(std::clamp(u, -4e18, 4e18));
    };
    for (size_t j = 0; j < photo.a.size() && next < m; ++j) {
        const Span s{utc(photo.a[j]), utc(photo.a[j] + photo.r[j]), utc(photo.centre(j))};
        const int64_t lo = windowFrom(s, tol), hi = windowTo(s, tol);
        while (from < m && trig.t[from] < lo) ++from;
        size_t best = m;
        int64_t bestCost = 0;
        for (size_t i = std::max(from, next); i < m && trig.t[i] <= hi; ++i) {
            const int64_t c = costOf(s, trig.t[i]);
            if (best == m || c < bestCost) best = i, bestCost = c;
        }
        if (best < m) ++pairs, next = best + 1;
    }
    return pairs;
}

// The model near this one that holds most pairs by the quick count. A stretch's offsets come
// from the densest window of its differences, which whole-second readings and the shutter's
// latency spread over more than a second: the offset found may lie half a second or more
// from the true one, and a clock so far off takes its neighbours' triggers over most of the
// flight; so may a drift found from two such offsets. The offset is moved in eighths of the
// reading's width, then the drift about the flight's middle in steps that move its ends by
// half a tolerance, then the offset again.
ClockModel nearestBest(const Triggers& trig, const Photos& photo, ClockModel m, int64_t tol, int64_t resolution, bool withDrift,
                       int& pairs) {
    pairs = greedyPairs(trig, photo, m, tol);
    const int64_t step = std::max<int64_t>(1, std::max(resolution, tol) / 8);
    const double half = static_cast<double>(trig.t.back() - trig.t.front()) / 2;
    const int64_t mid = static_cast<int64_t>(half);
    const auto tryAll = [&](auto make, int from, int to) {
        ClockModel best = m;
        for (int k = from; k <= to; ++k) {
            if (k == 0) continue;
            const ClockModel c = make(k);
            const int p = greedyPairs(trig, photo, c, tol);
            if (p > pairs) pairs = p, best = c;
        }
        m = best;
    };
    const auto byOffset = [&](int k) {
        ClockModel c = m;
        c.offsetUs += k * step;
        return c;
    };
    tryAll(byOffset, -6, 6);
    if (withDrift && half > 0) {
        const int64_t driftStep = std::max<int64_t>(1, std::llround(static_cast<double>(tol) / 2 / half * kBillion));
        const int reach = static_cast<int>(std::min<int64_t>(24, static_cast<int64_t>(2 * kMaxDrift * kBillion) / driftStep + 1));
        tryAll(
            [&](int k) {
                ClockModel c = m;
                c.driftPpb += k * driftStep;
                // Held at the flight's middle: the camera time there stays.
                c.offsetUs -= static_cast<int64_t>(static_cast<i128>(mid) * (k * driftStep) / kBillion);
                return c;
            },
            -reach, reach);
        tryAll(byOffset, -6, 6);
    }
    return m;
}

// The offset whose line (at the given drift) lies nearest to the spans [lo, hi] in the least
// squares: where it can pass through every span, the middle of the offsets that do. Exact, by
// one sweep over the spans' ends (the slope of the squares' sum rises with the offset).
double offsetThroughSpans(const std::vector<double>& x, const std::vector<double>& lo, const std::vector<double>& hi,
                          double drift) {
    const size_t n = x.size();
    const double ref = lo[0] - drift * x[0];  // keeps the sums small: offsets may be years
    std::vector<double> los(n), his(n);
    for (size_t i = 0; i < n; ++i) los[i] = lo[i] - drift * x[i] - ref, his[i] = hi[i] - drift * x[i] - ref;
    std::sort(los.begin(), los.end());
    std::sort(his.begin(), his.end());
    // Below an offset o: the spans it lies under (lo > o) pull it up, those it lies over
    // (hi < o) pull it down; it is the best where the pulls balance.
    double sumBelow = 0, sumAbove = 0;
    for (const double v : los) sumBelow += v;
    size_t under = n, over = 0, a = 0, b = 0;  // los[a..] lie above o, his[..b) below it
    double from = -std::numeric_limits<double>::infinity();
    while (true) {
        const bool loNext = a < n && (b >= n || los[a] <= his[b]);
        const double to = a < n || b < n ? (loNext ? los[a] : his[b]) : std::numeric_limits<double>::infinity();
        if (under + over == 0) return ref + (from + to) / 2;  // every span holds [from, to]
        const double o = (sumBelow + sumAbove) / static_cast<double>(under + over);
        if (o < to) return ref + std::max(o, from);
        if (loNext) --under, sumBelow -= los[a++];
        else ++over, sumAbove += his[b++];
        from = to;
    }
}

// The clock through the pairs. A reading stands for its whole span: each round takes the
// value in the span nearest to the line so far, so that the line may pass anywhere through
// the spans (truncation at a steady phase makes a staircase that a plain fit would follow).
// A drift is kept only when the pairs show it: beyond three standard errors (the truncation
// counted as noise), within the largest searched, and tilting the clock by more than half a
// reading over the flight. With fixOffset, only the drift is fitted.
ClockModel fitClock(const Triggers& trig, const Photos& photo, const std::vector<int>& pairOf, ClockModel clock,
                    bool fixOffset, bool exact = false) {
    std::vector<double> x, lo, hi;
    for (size_t j = 0; j < pairOf.size(); ++j) {
        if (pairOf[j] < 0) continue;
        const int64_t t = trig.t[static_cast<size_t>(pairOf[j])];
        x.push_back(static_cast<double>(t - clock.t0));
        lo.push_back(static_cast<double>(photo.a[j] - t));
        hi.push_back(static_cast<double>(photo.a[j] + photo.r[j] - t));
    }
    const size_t n = x.size();
    if (n == 0) return clock;
    double off = static_cast<double>(clock.offsetUs), drift = 0;
    const auto value = [&](size_t i, int round) {
        const double mid = (lo[i] + hi[i]) / 2;
        return round == 0 ? mid : std::clamp(off + drift * x[i], lo[i], hi[i]);
    };
    double widest = 0;  // the coarsest reading: a staircase of them tilts a fit by up to its width
    for (size_t i = 0; i < n; ++i) widest = std::max(widest, hi[i] - lo[i]);
    const auto [xMin, xMax] = std::minmax_element(x.begin(), x.end());
    const double span = *xMax - *xMin;
    bool withDrift = n >= 3 && span > 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int round = 0; round < 16; ++round) {
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (size_t i = 0; i < n; ++i) {
                const double y = value(i, round);
                sx += x[i], sy += y, sxx += x[i] * x[i], sxy += x[i] * y;
            }
            const double nn = static_cast<double>(n);
            if (fixOffset) {
                drift = withDrift && sxx > 0 ? (sxy - off * sx) / sxx : 0;
            } else if (withDrift) {
                const double varX = sxx - sx * sx / nn;
                drift = varX > 0 ? (sxy - sx * sy / nn) / varX : 0;
                off = (sy - drift * sx) / nn;
            } else {
                drift = 0, off = sy / nn;
            }
        }
        if (!withDrift) break;
        double sse = 0, sx = 0, sxx = 0;
        // The standard error from the readings' middles: the truncation counts as noise.
        for (size_t i = 0; i < n; ++i) {
            const double mid = (lo[i] + hi[i]) / 2 - off - drift * x[i];
            sse += mid * mid;
            sx += x[i], sxx += x[i] * x[i];
        }
        const double varX = sxx - sx * sx / static_cast<double>(n);
        const double se = varX > 0 ? std::sqrt(sse / std::max<double>(1, static_cast<double>(n) - 2) / varX) : 1;
        if (std::abs(drift) > 3 * se && std::abs(drift) <= kMaxDrift && std::abs(drift) * span > widest / 2) break;
        withDrift = false;
        drift = 0;
    }
    // The rounds above creep towards the spans (each moves the line only by the pull of the
    // spans it misses); asked, the offset is found exactly at the drift they settled on.
    if (exact && !fixOffset) off = offsetThroughSpans(x, lo, hi, drift);
    if (!fixOffset) clock.offsetUs = std::llround(off);
    clock.driftPpb = std::llround(drift * kBillion);
    return clock;
}

struct Scored {
    ClockModel clock;
    Alignment pairs;
    int64_t spread = 0;
    int64_t within = 0;  // the tolerance the pairs met
    // With coarse readings: how far the pairs' triggers lie outside their readings
    // under the clock that passes nearest to them all (sum of squares, µs²); -1 otherwise.
    double outside = -1;
};

// What one pair more is worth against the pairs' squares outside their readings: a run of
// pairs each a couple of hundredths of a second outside, bought to pair one photo more,
// costs more than it gains.
constexpr double kPairOutside = 40'000.0 * 40'000.0;
// How much further outside their readings the most pairs may lie than the weighed ones and
// still stand: the readings' own rounding, no more.
constexpr double kMostSlack = 10'000.0 * 10'000.0;
// How much further outside its reading than the worst pair a photo may lie and still fit a
// trigger as well (the fit of the clock itself is not exact).
constexpr int64_t kOutsideMargin = 50'000;
// As much where a flight shows missed triggers but no extra photo: a single pair that fits the
// next trigger within this of as well may hide an extra photo beside a missed trigger.
constexpr int64_t kSingleMargin = 20'000;

double outsideOf(const Triggers& trig, const Photos& photo, const std::vector<int>& pairOf, const ClockModel& near) {
    // Readings as coarse as the interval hide the shutter's latency: a pair inside its
    // reading says no more than that it fits; how far pairs fall outside tells more.
    if (!photo.coarse) return -1;
    const ClockModel c = fitClock(trig, photo, pairOf, near, false, true);
    double sum = 0;
    for (size_t j = 0; j < pairOf.size(); ++j) {
        if (pairOf[j] < 0) continue;
        const double b = static_cast<double>(beyond(spanOf(c, photo, j), trig.t[static_cast<size_t>(pairOf[j])]));
        sum += b * b;
    }
    return sum;
}

bool better(const Scored& a, const Scored& b);

int64_t spreadOf(const Triggers& trig, const Photos& photo, const ClockModel& clock, const std::vector<int>& pairOf) {
    double sum = 0, sq = 0;
    int n = 0;
    for (size_t j = 0; j < pairOf.size(); ++j) {
        if (pairOf[j] < 0) continue;
        const double r = static_cast<double>(spanOf(clock, photo, j).mid - trig.t[static_cast<size_t>(pairOf[j])]);
        sum += r, sq += r * r, ++n;
    }
    if (n < 2) return 0;
    const double var = std::max(0.0, (sq - sum * sum / n) / (n - 1));
    return std::llround(std::sqrt(var));
}

// Align, fit, align again until the pairs stand still. Then the last alignment weighs a
// pair against the residuals instead of above them: a pair is worth as much as the cost of a
// residual at the tolerance, so that a run of pairs slipped by one interval, each a little
// beyond its span (coarse readings allow it), cannot buy one pair more; a single pair
// within the tolerance is still always worth taking.
Scored settle(const Triggers& trig, const Photos& photo, ClockModel clock, int64_t tol, bool fixOffset) {
    Alignment a = align(trig, photo, clock, tol);
    for (int round = 0; round < 6; ++round) {
        const ClockModel fitted = fitClock(trig, photo, a.pairOf, clock, fixOffset);
        Alignment again = align(trig, photo, fitted, tol);
        if (again.pairs < a.pairs) break;
        const bool same = again.pairOf == a.pairOf;
        clock = fitted;
        a = std::move(again);
        if (same) break;
    }
    const int64_t worth = 12 * tol + *std::max_element(photo.r.begin(), photo.r.end()) / 2 + 1;
    // Readings as coarse as the interval hold two triggers or more: the weighed alignment may
    // give up a pair only to move a run to the triggers nearer its readings' middles, which
    // says nothing there. The most pairs stay when they lie in their readings as well.
    std::optional<Scored> most;
    if (photo.coarse) most = Scored{clock, a, spreadOf(trig, photo, clock, a.pairOf), tol, outsideOf(trig, photo, a.pairOf, clock)};
    for (int round = 0; round < 2; ++round) {
        a = align(trig, photo, clock, tol, worth);
        if (round == 0) clock = fitClock(trig, photo, a.pairOf, clock, fixOffset);
    }
    Scored out{clock, a, spreadOf(trig, photo, clock, a.pairOf), tol, outsideOf(trig, photo, a.pairOf, clock)};
    // Every photo on a trigger and every trigger on a photo, in order: with coarse readings
    // the order decides, as long as the pairs lie in their readings no worse than a pair is worth.
    const bool whole = most && static_cast<size_t>(most->pairs.pairs) == photo.a.size() && photo.a.size() == trig.t.size();
    if (most && most->pairs.pairs > out.pairs.pairs && most->outside <= out.outside + (whole ? kPairOutside : kMostSlack)) {
        out = std::move(*most);
        a = out.pairs;
        clock = out.clock;
    }
    // The rounds' fit creeps towards the spans of whole-second readings and may stop short,
    // where a run slipped by one fits better than the truth: aligned again under the clock
    // through the spans, the pairs it holds are weighed against these.
    if (!fixOffset && out.outside >= 0) {
        const ClockModel through = fitClock(trig, photo, a.pairOf, clock, false, true);
        Alignment again = align(trig, photo, through, tol, worth);
        const ClockModel refit = fitClock(trig, photo, again.pairOf, through, false, true);
        Scored s{refit, again, spreadOf(trig, photo, refit, again.pairOf), tol, outsideOf(trig, photo, again.pairOf, refit)};
        if (again.pairs > a.pairs && better(s, out)) out = std::move(s);
    }
    // A clock right over one part of the flight and slipped over the other stays where the
    // slipped pairs hold it: fitted on the pairs of each half alone and aligned again, the
    // clock of the part it was right in may hold the whole flight.
    if (!fixOffset) {
        const std::vector<int> pairOf = out.pairs.pairOf;
        const int64_t n = static_cast<int64_t>(std::count_if(pairOf.begin(), pairOf.end(), [](int i) { return i >= 0; }));
        for (const bool firstHalf : {true, false}) {
            if (n < 16) break;
            std::vector<int> part(pairOf.size(), -1);
            int64_t seen = 0;
            for (size_t j = 0; j < pairOf.size(); ++j) {
                if (pairOf[j] < 0) continue;
                if ((seen < n / 2) == firstHalf) part[j] = pairOf[j];
                ++seen;
            }
            ClockModel c = fitClock(trig, photo, part, out.clock, false);
            // Where the half's clock places the flight's ends as the whole one does, it pairs
            // the same.
            const auto apart = [&](int64_t t) { return std::abs(c.cameraOf(t) - out.clock.cameraOf(t)); };
            if (std::max(apart(trig.t.front()), apart(trig.t.back())) < tol / 4) continue;
            Alignment again = align(trig, photo, c, tol, worth);
            c = fitClock(trig, photo, again.pairOf, c, false);
            again = align(trig, photo, c, tol, worth);
            Scored s{c, again, spreadOf(trig, photo, c, again.pairOf), tol, outsideOf(trig, photo, again.pairOf, c)};
            if (again.pairs > out.pairs.pairs && better(s, out)) out = std::move(s);
        }
    }
    return out;
}

bool better(const Scored& a, const Scored& b) {
    if (a.outside >= 0 && b.outside >= 0 && a.pairs.pairs != b.pairs.pairs && std::abs(a.pairs.pairs - b.pairs.pairs) <= 2)
        return (a.pairs.pairs - b.pairs.pairs) * kPairOutside > a.outside - b.outside;
    if (a.pairs.pairs != b.pairs.pairs) return a.pairs.pairs > b.pairs.pairs;
    return a.spread < b.spread && spreadsDiffer(a.spread, a.pairs.pairs, b.spread, b.pairs.pairs);
}

// The offsets (photo middle minus trigger) that a stretch of the flight suggests: the windows
// of the differences that hold most, and the order pairings shifted by up to 40 places;
// distinct, the ones that hold most pairs in the stretch first. On a steady timer many hold
// as many: only the whole flight tells them apart.
std::vector<int64_t> stretchOffsets(const Triggers& trig, const Photos& photo, size_t from, size_t to, bool fromEnd,
                                    int64_t tol, int64_t width) {
    std::vector<int64_t> found;
    std::vector<int64_t> d;
    d.reserve(photo.a.size() * (to - from));
    for (size_t j = 0; j < photo.a.size(); ++j)
        for (size_t i = from; i < to; ++i) d.push_back(photo.centre(j) - trig.t[i]);
    std::sort(d.begin(), d.end());
    std::vector<int> count(d.size());
    for (size_t a = 0, b = 0; a < d.size(); ++a) {
        while (b < d.size() && d[b] - d[a] <= width) ++b;
        count[a] = static_cast<int>(b - a);
    }
    for (int k = 0; k < 8; ++k) {
        const auto best = std::max_element(count.begin(), count.end());
        if (best == count.end() || *best <= 0) break;
        const size_t a = static_cast<size_t>(best - count.begin());
        const int64_t mid = d[a + static_cast<size_t>(*best) / 2];
        found.push_back(mid);
        const auto lo = std::lower_bound(d.begin(), d.end(), d[a] - width), hi = std::upper_bound(d.begin(), d.end(), d[a] + width);
        std::fill(count.begin() + (lo - d.begin()), count.begin() + (hi - d.begin()), 0);
    }
    const int64_t n = static_cast<int64_t>(photo.a.size()), h = static_cast<int64_t>(trig.t.size());
    for (int64_t shift = -40; shift <= 40; ++shift) {
        std::vector<int64_t> e;
        for (size_t i = from; i < to; ++i) {
            const int64_t j = fromEnd ? n - 1 - (h - 1 - static_cast<int64_t>(i)) + shift : static_cast<int64_t>(i) + shift;
            if (j >= 0 && j < n) e.push_back(photo.centre(static_cast<size_t>(j)) - trig.t[i]);
        }
        if (e.empty()) continue;
        found.push_back(medianOf(e));
        // A missed trigger or an extra photo in the stretch leaves runs at offsets an interval
        // apart, and the median may fall in the wrong one: the largest run's offset too, as the
        // middle of its values (whole-second readings spread a run's differences over the
        // second as the triggers' phase walks, so its median may lie near either end).
        std::sort(e.begin(), e.end());
        size_t runFrom = 0, runLength = 0;
        for (size_t a = 0, b = 0; a < e.size(); ++a) {
            while (b < e.size() && e[b] - e[a] <= width) ++b;
            if (b - a > runLength) runFrom = a, runLength = b - a;
        }
        found.push_back(e[runFrom] + (e[runFrom + runLength - 1] - e[runFrom]) / 2);
    }
    // The pairs each holds in the stretch: triggers with a reading within the tolerance.
    std::vector<std::pair<int, int64_t>> scored;
    for (const int64_t o : found) {
        int held = 0;
        for (size_t i = from; i < to; ++i) {
            const int64_t at = trig.t[i] + o;  // where the reading's middle should be
            auto it = std::lower_bound(photo.a.begin(), photo.a.end(), at - tol - 1'000'000);
            for (; it != photo.a.end() && *it <= at + tol; ++it) {
                const size_t j = static_cast<size_t>(it - photo.a.begin());
                if (std::abs(photo.centre(j) - at) <= tol + photo.r[j] / 2) {
                    ++held;
                    break;
                }
            }
        }
        scored.emplace_back(held, o);
    }
    std::sort(scored.begin(), scored.end(), [](const auto& x, const auto& y) { return x.first != y.first ? x.first > y.first : x.second < y.second; });
    std::vector<int64_t> out;
    for (const auto& entry : scored) {
        // A plain copy: clang 14 cannot capture a structured binding in a lambda.
        const int64_t o = entry.second;
        if (std::any_of(out.begin(), out.end(), [&](int64_t k) { return std::abs(k - o) < width / 2; })) continue;
        out.push_back(o);
    }
    return out;
}

// The stretch of the flight at one end: up to 64 triggers, short enough that the largest
// drift moves the clock by less than half the tolerance across it (but at least 8 triggers).
std::pair<size_t, size_t> stretchAt(const Triggers& trig, bool end, int64_t tol) {
    const size_t h = trig.t.size();
    const double longest = static_cast<double>(tol) / (2 * kMaxDrift);
    size_t n = 1;
    while (n < std::min<size_t>(h, 64)) {
        const int64_t d = end ? trig.t[h - 1] - trig.t[h - 1 - n] : trig.t[n] - trig.t[0];
        if (n >= 8 && static_cast<double>(d) > longest) break;
        ++n;
    }
    return end ? std::pair{h - n, h} : std::pair{size_t{0}, n};
}

double meanTime(const Triggers& trig, size_t from, size_t to, int64_t t0) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += static_cast<double>(trig.t[i] - t0);
    return s / static_cast<double>(to - from);
}

// The alignment one interval (or two) away from the chosen one: each pair moved by `shift`
// places along the triggers, kept where it still fits the shifted clock, refitted.
Scored shifted(const Triggers& trig, const Photos& photo, const Scored& chosen, int shift, int64_t interval) {
    Scored s;
    s.clock = chosen.clock;
    s.clock.offsetUs -= shift * interval;
    std::vector<int> moved(photo.a.size(), -1);
    const int h = static_cast<int>(trig.t.size());
    for (int round = 0; round < 3; ++round) {
        std::fill(moved.begin(), moved.end(), -1);
        for (size_t j = 0; j < moved.size(); ++j) {
            const int i = chosen.pairs.pairOf[j];
            if (i < 0 || i + shift < 0 || i + shift >= h) continue;
            if (beyond(spanOf(s.clock, photo, j), trig.t[static_cast<size_t>(i + shift)]) <= chosen.within) moved[j] = i + shift;
        }
        if (round < 2) s.clock = fitClock(trig, photo, moved, s.clock, false);
    }
    s.pairs.pairOf = moved;
    s.pairs.pairs = static_cast<int>(std::count_if(moved.begin(), moved.end(), [](int i) { return i >= 0; }));
    s.spread = spreadOf(trig, photo, s.clock, moved);
    s.within = chosen.within;
    s.outside = outsideOf(trig, photo, moved, s.clock);
    return s;
}

ClockCandidate candidateOf(const Scored& s, const Photos& photo, const Triggers& trig, size_t inputPhotos) {
    ClockCandidate c;
    c.clock = s.clock;
    c.pairs = s.pairs.pairs;
    c.spreadUs = s.spread;
    c.triggerOfPhoto.assign(inputPhotos, -1);
    for (size_t j = 0; j < s.pairs.pairOf.size(); ++j)
        if (s.pairs.pairOf[j] >= 0)
            c.triggerOfPhoto[static_cast<size_t>(photo.index[j])] = trig.index[static_cast<size_t>(s.pairs.pairOf[j])];
    return c;
}

}  // namespace

// Within a flight's hours the products fit 64 bits, and a 64-bit division is several times
// quicker than a 128-bit one (the search maps every photo hundreds of times); the same
// truncation either way, so the results are the same.
constexpr i128 kFits = INT64_MAX / kBillion;

int64_t ClockModel::cameraOf(int64_t utcUs) const {
    const i128 x = static_cast<i128>(utcUs) - t0;
    if (x > -kFits && x < kFits && driftPpb > -kBillion && driftPpb < kBillion)
        return static_cast<int64_t>(t0 + offsetUs + x + static_cast<int64_t>(x) * driftPpb / kBillion);
    return static_cast<int64_t>(t0 + offsetUs + x + x * driftPpb / kBillion);
}

int64_t ClockModel::utcOf(int64_t cameraUs) const {
    const i128 y = static_cast<i128>(cameraUs) - t0 - offsetUs;
    if (driftPpb == 0) return static_cast<int64_t>(t0 + y);
    if (y > -kFits && y < kFits) return static_cast<int64_t>(t0 + static_cast<int64_t>(y) * kBillion / (kBillion + driftPpb));
    return static_cast<int64_t>(t0 + y * kBillion / (kBillion + driftPpb));
}

bool spreadsDiffer(int64_t spread1Us, int n1, int64_t spread2Us, int n2) {
    if (n1 < 3 || n2 < 3) return false;
    // Below a millisecond a spread is the log's own rounding.
    const double v1 = std::max(1e6, static_cast<double>(spread1Us) * static_cast<double>(spread1Us));
    const double v2 = std::max(1e6, static_cast<double>(spread2Us) * static_cast<double>(spread2Us));
    const double bound = 2.576 * std::sqrt(2.0 / (n1 - 1) + 2.0 / (n2 - 1));
    return std::abs(std::log(v1 / v2)) > bound;
}

ClockMatch matchClocks(const ClockMatchInput& input) {
    ClockMatch result;
    const size_t inputPhotos = input.photos.size();
    result.photoOfTrigger.assign(input.triggers.size(), -1);
    result.triggerOfPhoto.assign(inputPhotos, -1);
    result.residualUs.assign(inputPhotos, 0);
    result.uncertainWith.assign(inputPhotos, -1);
    result.uncertainTrigger.assign(inputPhotos, -1);

    // The triggers by UTC; one that follows the one before closer than closeUs is the same
    // event logged again and takes no part.
    std::vector<int> order(input.triggers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return input.triggers[static_cast<size_t>(a)] < input.triggers[static_cast<size_t>(b)]; });
    Photos photo;
    photo.index.resize(inputPhotos);
    std::iota(photo.index.begin(), photo.index.end(), 0);
    std::stable_sort(photo.index.begin(), photo.index.end(),
                     [&](int a, int b) { return input.photos[static_cast<size_t>(a)] < input.photos[static_cast<size_t>(b)]; });
    int64_t resolution = 0;
    for (const int i : photo.index) {
        photo.a.push_back(input.photos[static_cast<size_t>(i)]);
        const int64_t r = input.photoResolutionsUs.empty() ? input.resolutionUs : input.photoResolutionsUs[static_cast<size_t>(i)];
        photo.r.push_back(std::max<int64_t>(1, r));
        resolution = std::max(resolution, photo.r.back());
    }
    result.resolutionUs = resolution ? resolution : input.resolutionUs;

    std::vector<int64_t> raw;
    for (size_t k = 1; k < order.size(); ++k)
        raw.push_back(input.triggers[static_cast<size_t>(order[k])] - input.triggers[static_cast<size_t>(order[k - 1])]);
    const int64_t rawMedian = medianOf(raw);
    result.closeUs = std::max(std::min(result.resolutionUs, rawMedian / 2), rawMedian * 35 / 100);
    Triggers trig;
    for (size_t k = 0; k < order.size(); ++k) {
        const int64_t t = input.triggers[static_cast<size_t>(order[k])];
        if (k > 0 && t - input.triggers[static_cast<size_t>(order[k - 1])] < result.closeUs) {
            result.closeTriggers.push_back(order[k]);
            continue;
        }
        trig.t.push_back(t);
        trig.index.push_back(order[k]);
    }

    // The tolerance: half a low percentile of the intervals, which neither a duplicated line
    // nor one short interval can set.
    std::vector<int64_t> gaps;
    for (size_t i = 1; i < trig.t.size(); ++i) gaps.push_back(trig.t[i] - trig.t[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    result.intervalUs = gaps.empty() ? 2'000'000 : gaps[(gaps.size() - 1) / 10];
    const int64_t legInterval = gaps.empty() ? result.intervalUs : gaps[(gaps.size() - 1) / 2];
    result.coarse = result.resolutionUs >= result.intervalUs;
    // A reading finer than the interval: the tolerance counts beyond its span, so that a
    // trigger half an interval from the reading's middle is the most that fits (a whole second
    // at 2 s would otherwise hold its neighbours' triggers too, and a clock without the
    // flight's drift would pair every photo, slipped by one over part of the flight).
    const int64_t tol = std::max<int64_t>(1, result.coarse ? result.intervalUs / 2 : (result.intervalUs - result.resolutionUs) / 2);
    result.toleranceUs = tol;
    photo.coarse = result.coarse;
    if (trig.t.empty() || photo.a.empty()) {
        if (input.offsetUs) result.clock.offsetUs = *input.offsetUs;
        if (!trig.t.empty()) result.clock.t0 = trig.t.front();
        return result;
    }
    const int64_t t0 = trig.t.front();

    Scored chosen;
    if (input.offsetUs) {
        chosen = settle(trig, photo, ClockModel{t0, *input.offsetUs, 0}, tol, true);
    } else {
        // Offset and drift together: the offsets that the first and the last stretch suggest,
        // each pair of them a drift; ranked by a quick count, the best few aligned in full.
        const int64_t width = std::max(tol, result.resolutionUs);
        const auto [a0, a1] = stretchAt(trig, false, tol);
        const auto [b0, b1] = stretchAt(trig, true, tol);
        const std::vector<int64_t> first = stretchOffsets(trig, photo, a0, a1, false, tol, width);
        const std::vector<int64_t> last = stretchOffsets(trig, photo, b0, b1, true, tol, width);
        const double ta = meanTime(trig, a0, a1, t0), tb = meanTime(trig, b0, b1, t0);
        std::vector<ClockModel> models;
        for (const int64_t o : first) models.push_back({t0, o, 0});
        // Where the largest drift could move the clock by more than a quarter tolerance over
        // the flight, each offset at the start goes with each at the end that such a drift
        // allows.
        const double reach = kMaxDrift * (tb - ta);
        if (a1 <= b0 && reach > static_cast<double>(tol) / 4) {
            for (const int64_t o : last) models.push_back({t0, o, 0});
            for (const int64_t oa : first)
                for (const int64_t ob : last) {
                    if (static_cast<double>(std::abs(ob - oa)) > reach + static_cast<double>(tol)) continue;
                    const double drift = static_cast<double>(ob - oa) / (tb - ta);
                    models.push_back({t0, std::llround(static_cast<double>(oa) - drift * ta), std::llround(drift * kBillion)});
                }
        }
        std::vector<std::pair<int, size_t>> ranked;
        for (size_t k = 0; k < models.size(); ++k) ranked.emplace_back(greedyPairs(trig, photo, models[k], tol), k);
        const auto byCount = [](const auto& x, const auto& y) { return x.first != y.first ? x.first > y.first : x.second < y.second; };
        std::sort(ranked.begin(), ranked.end(), byCount);
        // The best few as found, and the best few moved to where they hold most.
        ranked.resize(std::min<size_t>(16, ranked.size()));
        std::vector<std::pair<int, size_t>> moved;
        for (const auto& [count, k] : ranked) {
            int held = 0;
            models.push_back(nearestBest(trig, photo, models[k], tol, result.resolutionUs, reach > static_cast<double>(tol) / 4, held));
            moved.emplace_back(held, models.size() - 1);
        }
        std::sort(moved.begin(), moved.end(), byCount);
        ranked.resize(std::min<size_t>(8, ranked.size()));
        for (size_t k = 0; k < std::min<size_t>(8, moved.size()); ++k) ranked.push_back(moved[k]);
        // The quick count ranks a flight whose first stretch holds a long run of missed
        // triggers poorly (the run's length away holds as many there): eight are aligned.
        bool any = false;
        for (size_t k = 0; k < ranked.size(); ++k) {
            Scored s = settle(trig, photo, models[ranked[k].second], tol, false);
            if (!any || better(s, chosen)) chosen = std::move(s), any = true;
        }
    }

    // The best alignment an interval or two away. When it explains the flight better, it is
    // the one; when equally well (as many pairs, spreads a 1 % test cannot tell apart), the
    // times cannot decide.
    std::optional<Scored> away;
    if (!input.offsetUs) {
        for (int round = 0; round < 3; ++round) {
            away.reset();
            for (const int shift : {-1, 1, -2, 2}) {
                Scored s = shifted(trig, photo, chosen, shift, legInterval);
                if (s.pairs.pairs > 0 && (!away || better(s, *away))) away = std::move(s);
            }
            if (!away) break;
            // Aligned afresh under its own clock, the shifted one may hold more than moved.
            Scored afresh = settle(trig, photo, away->clock, tol, false);
            if (better(afresh, chosen)) {
                chosen = std::move(afresh);
                continue;
            }
            if (!better(*away, chosen)) break;
            chosen = settle(trig, photo, away->clock, tol, false);
        }
        if (away)
            result.ambiguous = away->pairs.pairs == chosen.pairs.pairs &&
                               !spreadsDiffer(chosen.spread, chosen.pairs.pairs, away->spread, away->pairs.pairs);
    }

    result.clock = chosen.clock;
    result.toleranceUs = chosen.within;
    result.driftShown = chosen.clock.driftPpb != 0;
    result.candidates.push_back(candidateOf(chosen, photo, trig, inputPhotos));
    if (away) result.candidates.push_back(candidateOf(*away, photo, trig, inputPhotos));

    const std::vector<int>& pairOf = chosen.pairs.pairOf;
    for (size_t j = 0; j < pairOf.size(); ++j) {
        const int p = photo.index[j];
        result.residualUs[static_cast<size_t>(p)] =
            pairOf[j] < 0 ? 0 : spanOf(chosen.clock, photo, j).mid - trig.t[static_cast<size_t>(pairOf[j])];
        if (pairOf[j] < 0) continue;
        const int t = trig.index[static_cast<size_t>(pairOf[j])];
        result.triggerOfPhoto[static_cast<size_t>(p)] = t;
        result.photoOfTrigger[static_cast<size_t>(t)] = p;
        ++result.matched;
    }
    // A photo fits a trigger as well as the flight's pairs fit theirs when it lies no further
    // outside its reading than the worst of them (and a little more): beyond that, the times
    // tell the photo from the pair's own.
    int64_t worstOutside = 0;
    for (size_t j = 0; j < pairOf.size(); ++j)
        if (pairOf[j] >= 0)
            worstOutside = std::max(worstOutside, beyond(spanOf(chosen.clock, photo, j), trig.t[static_cast<size_t>(pairOf[j])]));
    const int64_t fitsAsWell = std::min(chosen.within, worstOutside + kOutsideMargin);
    // An unmatched photo within the time resolution of a matched one (readings a resolution
    // apart may stand for times closer than that), that would fit its trigger too: which of
    // the two took it, times cannot tell.
    for (size_t j = 0; j < pairOf.size(); ++j) {
        if (pairOf[j] >= 0) continue;
        // Coarse readings: the order alone places the neighbours, and a run of them a couple
        // of intervals long may have moved by one to make room.
        const int64_t reach = result.coarse ? 2 * result.resolutionUs + 2 * result.intervalUs : 0;
        for (const int step : {-1, 1}) {
            for (int64_t k = static_cast<int64_t>(j) + step; k >= 0 && k < static_cast<int64_t>(pairOf.size()); k += step) {
                const size_t m = static_cast<size_t>(k);
                const int64_t apart = apartOf(photo.a[m], photo.a[j]);
                if (apart > std::max({photo.r[m], photo.r[j], reach})) break;
                if (pairOf[m] < 0) continue;
                if (result.coarse) {
                    result.uncertainWith[static_cast<size_t>(photo.index[m])] = photo.index[j];
                    continue;
                }
                const int64_t t = trig.t[static_cast<size_t>(pairOf[m])];
                if (beyond(spanOf(chosen.clock, photo, j), t) <= fitsAsWell)
                    result.uncertainWith[static_cast<size_t>(photo.index[m])] = photo.index[j];
            }
        }
    }
    // Coarse readings in a flight with a photo left over: a pair whose trigger lies well
    // outside its reading (further than the shutter's latency spread moves a true one) may
    // have taken a neighbour's trigger to pair one photo more; it and the photos sharing its
    // reading are uncertain.
    if (result.coarse && result.matched < static_cast<int>(pairOf.size())) {
        for (size_t j = 0; j < pairOf.size(); ++j) {
            if (pairOf[j] < 0) continue;
            const Span s = spanOf(chosen.clock, photo, j);
            if (beyond(s, trig.t[static_cast<size_t>(pairOf[j])]) <= 3 * chosen.within / 4) continue;
            for (size_t m = 0; m < pairOf.size(); ++m) {
                if (m == j || photo.a[m] != photo.a[j]) continue;
                result.uncertainWith[static_cast<size_t>(photo.index[j])] = photo.index[m];
                if (pairOf[m] >= 0) result.uncertainWith[static_cast<size_t>(photo.index[m])] = photo.index[j];
            }
        }
    }
    // Likewise a trigger without a photo beside a matched one, within the photo's resolution
    // and within the tolerance of it: which of the two the photo belongs to, times cannot tell.
    std::vector<char> taken(trig.t.size(), 0);
    for (const int i : pairOf)
        if (i >= 0) taken[static_cast<size_t>(i)] = 1;
    for (size_t j = 0; j < pairOf.size(); ++j) {
        if (pairOf[j] < 0) continue;
        const size_t i = static_cast<size_t>(pairOf[j]);
        const Span s = spanOf(chosen.clock, photo, j);
        for (const size_t k : {i - 1, i + 1}) {
            if (k >= trig.t.size() || taken[k] || std::abs(trig.t[k] - trig.t[i]) > photo.r[j] + chosen.within) continue;
            if (beyond(s, trig.t[k]) <= fitsAsWell)
                result.uncertainTrigger[static_cast<size_t>(photo.index[j])] = trig.index[k];
        }
        // Coarse readings: a run of pairs a couple of intervals long beside a trigger without
        // a photo may have moved by one to make room, as beside a photo without a trigger.
        if (!result.coarse) continue;
        const int64_t reach = 2 * result.resolutionUs + 2 * result.intervalUs;
        for (const int step : {-1, 1})
            for (int64_t k = static_cast<int64_t>(i) + step; k >= 0 && k < static_cast<int64_t>(trig.t.size()); k += step) {
                if (std::abs(trig.t[static_cast<size_t>(k)] - trig.t[i]) > reach) break;
                if (!taken[static_cast<size_t>(k)] && result.uncertainTrigger[static_cast<size_t>(photo.index[j])] < 0)
                    result.uncertainTrigger[static_cast<size_t>(photo.index[j])] = trig.index[static_cast<size_t>(k)];
            }
    }
    // Coarse readings: beside a trigger without a photo, the run of pairs on consecutive
    // triggers may as well have slipped by one towards it (each photo on its neighbour's
    // trigger, the run's last trigger freed, as many pairs). Where each pair so moved still
    // lies within the latency spread of its reading, the times cannot tell the two apart: the
    // run, as far as it moves, is uncertain.
    std::vector<int> photoOfKept(trig.t.size(), -1);
    for (size_t j = 0; j < pairOf.size(); ++j)
        if (pairOf[j] >= 0) photoOfKept[static_cast<size_t>(pairOf[j])] = static_cast<int>(j);
    if (result.coarse) {
        const int64_t slack = 3 * chosen.within / 4;
        const int64_t h = static_cast<int64_t>(trig.t.size());
        for (int64_t f = 1; f + 1 < h; ++f) {
            if (taken[static_cast<size_t>(f)]) continue;
            for (const int step : {-1, 1}) {
                for (int64_t i = f + step; i >= 0 && i < h && taken[static_cast<size_t>(i)]; i += step) {
                    const size_t j = static_cast<size_t>(photoOfKept[static_cast<size_t>(i)]);
                    if (beyond(spanOf(chosen.clock, photo, j), trig.t[static_cast<size_t>(i - step)]) > slack) break;
                    if (result.uncertainTrigger[static_cast<size_t>(photo.index[j])] < 0)
                        result.uncertainTrigger[static_cast<size_t>(photo.index[j])] = trig.index[static_cast<size_t>(f)];
                }
            }
        }
    }
    // Coarse readings in a flight with a photo or a trigger left over.
    const bool triggerLeft = std::find(photoOfKept.begin(), photoOfKept.end(), -1) != photoOfKept.end();
    if (result.coarse && (result.matched < static_cast<int>(pairOf.size()) || triggerLeft)) {
        const int64_t slack = 3 * chosen.within / 4;
        const int64_t h = static_cast<int64_t>(trig.t.size());
        // Likewise beside a photo without a trigger: each photo of the run on its neighbour's
        // trigger, the run's last photo left over.
        const int64_t n = static_cast<int64_t>(pairOf.size());
        for (int64_t u = 0; u < n; ++u) {
            if (pairOf[static_cast<size_t>(u)] >= 0) continue;
            for (const int step : {-1, 1}) {
                for (int64_t j = u; j + step >= 0 && j + step < n && pairOf[static_cast<size_t>(j + step)] >= 0; j += step) {
                    const size_t next = static_cast<size_t>(j + step);
                    if (beyond(spanOf(chosen.clock, photo, static_cast<size_t>(j)), trig.t[static_cast<size_t>(pairOf[next])]) > slack) break;
                    if (result.uncertainWith[static_cast<size_t>(photo.index[next])] < 0)
                        result.uncertainWith[static_cast<size_t>(photo.index[next])] = photo.index[static_cast<size_t>(u)];
                }
            }
        }
        // And where no photo or trigger is left over beside it: a run of pairs on consecutive
        // triggers, each of which would fit the next trigger as well and the run as a whole
        // better, may have slipped by one past a missed trigger to an extra photo; the run
        // and the photo at its end, which would then be the extra one, are uncertain. Where a
        // photo is left over after the first pair (not a shot on the ground), the flight has
        // extra photos: a run that fits the next triggers about as well (within a quarter of
        // the slack) is uncertain too. With a trigger left over as well, the flight has extra
        // photos and missed triggers, and one of each may hide as a single pair.
        const auto firstPair = std::find_if(pairOf.begin(), pairOf.end(), [](int i) { return i >= 0; });
        const bool extraSeen = std::find(firstPair, pairOf.end(), -1) != pairOf.end();
        const bool faulty = extraSeen && triggerLeft;
        for (const int step : {-1, 1}) {
            const auto fitsNext = [&](int64_t j) {
                const int i = pairOf[static_cast<size_t>(j)];
                return i >= 0 && i + step >= 0 && i + step < h &&
                       beyond(spanOf(chosen.clock, photo, static_cast<size_t>(j)), trig.t[static_cast<size_t>(i + step)]) <= slack;
            };
            for (int64_t j = 0; j < n;) {
                if (!fitsNext(j)) {
                    ++j;
                    continue;
                }
                int64_t k = j;
                while (k + 1 < n && fitsNext(k + 1) && pairOf[static_cast<size_t>(k + 1)] == pairOf[static_cast<size_t>(k)] + 1) ++k;
                // The photo the run would push out: the next one on the run's side of travel.
                const int64_t end = step > 0 ? k + 1 : j - 1;
                // Any part of the run of two pairs or more may have slipped, pushing out the
                // photo beside it (the one at the run's end only where it holds the trigger next
                // to the run's): only where that part so moved sits better in its readings than
                // it does now. Per photo the best part through it, from the least sums of the
                // change in how far outside each pair lies, ending and starting at each photo.
                const bool endHolds = end >= 0 && end < n && pairOf[static_cast<size_t>(end)] == pairOf[static_cast<size_t>(step > 0 ? k : j)] + step;
                const int64_t from = step < 0 && !endHolds ? j + 1 : j, to = step > 0 && !endHolds ? k - 1 : k;
                const size_t len = to >= from ? static_cast<size_t>(to - from + 1) : 0;
                std::vector<int64_t> change(len), endingAt(len), startingAt(len);
                for (size_t q = 0; q < len; ++q) {
                    const size_t m = static_cast<size_t>(from) + q;
                    const Span s = spanOf(chosen.clock, photo, m);
                    change[q] = beyond(s, trig.t[static_cast<size_t>(pairOf[m] + step)]) - beyond(s, trig.t[static_cast<size_t>(pairOf[m])]);
                }
                for (size_t q = 0; q < len; ++q) endingAt[q] = change[q] + (q > 0 ? std::min<int64_t>(0, endingAt[q - 1]) : 0);
                for (size_t q = len; q-- > 0;) startingAt[q] = change[q] + (q + 1 < len ? std::min<int64_t>(0, startingAt[q + 1]) : 0);
                std::vector<char> slips(len, 0);
                for (size_t q = 0; q < len; ++q) {
                    const int64_t left = q > 0 ? endingAt[q - 1] + startingAt[q] : INT64_MAX;
                    const int64_t right = q + 1 < len ? endingAt[q] + startingAt[q + 1] : INT64_MAX;
                    slips[q] = std::min(left, right) < (extraSeen ? slack / 4 : 0);
                }
                const auto mark = [&](int64_t m, int64_t other) {
                    if (other < 0 || other >= n) return;
                    int& with = result.uncertainWith[static_cast<size_t>(photo.index[static_cast<size_t>(m)])];
                    if (with < 0) with = photo.index[static_cast<size_t>(other)];
                };
                for (size_t q = 0; q < len; ++q) {
                    if (!slips[q]) continue;
                    const int64_t m = from + static_cast<int64_t>(q);
                    // The photo that would take its trigger, or else (at the end the part frees)
                    // the one whose trigger it would take.
                    const bool behind = step < 0 ? q + 1 < len && slips[q + 1] : q > 0 && slips[q - 1];
                    mark(m, behind ? m - step : m + step);
                    // At the part's pushing end: the photo it pushes out.
                    const bool pushing = step < 0 ? q == 0 || !slips[q - 1] : q + 1 == len || !slips[q + 1];
                    if (pushing) mark(m + step, m);
                }
                j = k + 1;
            }
            // A single pair too, in a flight with extra photos and missed triggers (or missed
            // triggers alone, more narrowly), where it would fit the next trigger about as well
            // and the next photo holds that trigger: which of the two took it, and which is the
            // extra, the readings cannot tell.
            // With only a trigger left over, the extra photo may be the one that hides beside it:
            // where the next trigger fits within the readings' rounding as well.
            const int64_t margin = faulty ? kOutsideMargin : triggerLeft ? kSingleMargin : -1;
            for (int64_t j = 0; margin >= 0 && j < n; ++j) {
                const int64_t next = j + step;
                if (!fitsNext(j) || next < 0 || next >= n || pairOf[static_cast<size_t>(next)] != pairOf[static_cast<size_t>(j)] + step)
                    continue;
                const Span s = spanOf(chosen.clock, photo, static_cast<size_t>(j));
                const int i = pairOf[static_cast<size_t>(j)];
                if (beyond(s, trig.t[static_cast<size_t>(i + step)]) > beyond(s, trig.t[static_cast<size_t>(i)]) + margin) continue;
                for (const auto& [m, other] : {std::pair{j, next}, std::pair{next, j}})
                    if (result.uncertainWith[static_cast<size_t>(photo.index[static_cast<size_t>(m)])] < 0)
                        result.uncertainWith[static_cast<size_t>(photo.index[static_cast<size_t>(m)])] = photo.index[static_cast<size_t>(other)];
            }
        }
    }
    return result;
}

}  // namespace morvane::check
