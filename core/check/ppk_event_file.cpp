/*
 * Turns the bytes of a PPK solution's event file into PpkEvent values, or throws a CheckFailure
 * worded in Chinese and English. readPpkEventFile only gathers the bytes; parsePpkEvents first
 * sorts the lines into header and data, because the header's last line decides how the data is
 * read: the time system, the form of the angles and where Q and the deviations stand. Each data
 * line then becomes one event, and a line that fails a check ends the whole parse, so no partial
 * result comes back. Later steps such as horizontalSigma and trackRefusal work on the finished
 * events alone.
 */
#include "core/check/ppk_event_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/check/check_texts.h"
#include "core/check/gps_time.h"
#include "core/failures.h"
#include "core/platform/codec.h"
#include "core/platform/input_file.h"

namespace morvane::check {
namespace {

using namespace std::chrono;

// Changes A to Z only, whatever the locale. The results serve for comparing; texts that are shown
// or kept come from the original bytes.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// The fields of a line: commas count as spaces, so "a, b" and "a  b" split alike (a date and
// its time are two fields either way).
std::vector<std::string_view> fieldsOf(std::string_view line) {
    // The views point into the line, which must outlive them. Runs of separators collapse, so a
    // field is never empty.
    std::vector<std::string_view> out;
    size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !blank(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// True only when the whole text is a number: "12x" fails, though v may by then hold 12, so callers
// must not use v after false. from_chars takes no leading plus sign, hence its removal here.
bool parseInt(std::string_view s, int64_t& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool parseDouble(std::string_view s, double& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// "12.3456789" seconds as microseconds, rounded, no floating point on the way.
bool parseSecondsUs(std::string_view s, int64_t& us) {
    const size_t dot = s.find('.');
    int64_t whole = 0;
    // Beyond a million days is no time of a flight (and would overflow the microseconds).
    if (!parseInt(s.substr(0, dot), whole) || whole < 0 || whole > 86'400'000'000) return false;
    int64_t fraction = 0;
    int digits = 0;
    bool roundUp = false;
    if (dot != std::string_view::npos) {
        for (size_t i = dot + 1; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            // Six digits make the microseconds and the seventh only rounds. In "12.3456789" the
            // fraction becomes 345678, the 9 sets roundUp, and the result is 12'345'679. Further
            // digits are still checked to be digits.
            if (digits < 6) fraction = fraction * 10 + (s[i] - '0'), ++digits;
            else if (i == dot + 7) roundUp = s[i] >= '5';
        }
    }
    // Pads a short fraction to microseconds: ".5" counts one digit and grows from 5 to 500000.
    for (; digits < 6; ++digits) fraction *= 10;
    us = whole * 1'000'000 + fraction + (roundUp ? 1 : 0);
    return true;
}

// "2021/03/04" and "10:11:12.345" as that date and time on the calendar.
bool parseDateTime(std::string_view date, std::string_view time, UtcTime& out) {
    int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, us = 0;
    const size_t s1 = date.find('/'), s2 = date.rfind('/');
    const size_t c1 = time.find(':'), c2 = time.rfind(':');
    // Needs two different slashes and two different colons. A third one ends up inside the middle
    // field, where parseInt fails on it.
    if (s1 == std::string_view::npos || s1 == s2 || c1 == std::string_view::npos || c1 == c2) return false;
    if (!parseInt(date.substr(0, s1), y) || !parseInt(date.substr(s1 + 1, s2 - s1 - 1), mo) || !parseInt(date.substr(s2 + 1), d) ||
        !parseInt(time.substr(0, c1), h) || !parseInt(time.substr(c1 + 1, c2 - c1 - 1), mi) ||
        !parseSecondsUs(time.substr(c2 + 1), us))
        return false;
    const year_month_day ymd{year{static_cast<int>(y)}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses days such as 2021/02/30. Seconds may run up to just below 61, which admits a
    // leap second and also 59.9999996, which rounds to 60'000'000 microseconds and carries into
    // the next minute by the addition below.
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || us >= 61'000'000) return false;
    out = UtcTime{sys_days{ymd}} + hours{h} + minutes{mi} + Micros{us};
    return true;
}

// Nine decimals, then trailing zeros dropped but for one after the point: 35.51 gives "35.51" and
// 35 gives "35.0".
std::string decimalText(double v) {
    char b[48];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 9);
    std::string s(b, r.ptr);
    while (s.ends_with('0') && !s.ends_with(".0")) s.pop_back();
    return s;
}

struct Columns {
    size_t timeFields = 2;  // date and time, or week and seconds
    // Counted from the first column after the height, -1 when the header has no such column.
    // Counting from there holds for both forms of angles, since one latitude name may stand for
    // one field or for three.
    int qualityAt = -1, satellitesAt = -1, sdnAt = -1, sdeAt = -1, sduAt = -1;  // after the height
    size_t after = 0;       // named columns after the height
};

// The texts of the file come in the code page, as the error box shows them.
std::string shown(std::string_view fileText) { return cp936ToUtf8(fileText); }

// Never returns, and the callers count on it: the code after a failed check has no branch of its
// own.
[[noreturn]] void refuse(Text why, std::initializer_list<std::string> values = {}) {
    throw CheckFailure(Text::NotAnEventFile, {say(why, Language::Chinese, values)}, {say(why, Language::English, values)});
}

// What is wrong with a line of events; names, in the what's language, may stand among its values.
[[noreturn]] void refuseLine(int64_t no, Text what, std::initializer_list<std::string> chinese,
                             std::initializer_list<std::string> english) {
    throw CheckFailure(Text::EventFileLine, {std::to_string(no), say(what, Language::Chinese, chinese)},
                       {std::to_string(no), say(what, Language::English, english)});
}

}  // namespace

// The Q numbers cannot be compared for quality: PPP is 6 yet ranks 2, ahead of SBAS, which is 3.
int qualityRank(SolutionQuality q) {
    switch (q) {
    case SolutionQuality::Fix: return 0;
    case SolutionQuality::Float: return 1;
    case SolutionQuality::Ppp: return 2;
    case SolutionQuality::Sbas: return 3;
    case SolutionQuality::Dgps: return 4;
    case SolutionQuality::Single: break;
    }
    return 5;
}

std::string_view qualityName(SolutionQuality q) {
    switch (q) {
    case SolutionQuality::Fix: return "fix";
    case SolutionQuality::Float: return "float";
    case SolutionQuality::Sbas: return "SBAS";
    case SolutionQuality::Dgps: return "DGPS";
    case SolutionQuality::Ppp: return "PPP";
    case SolutionQuality::Single: break;
    }
    return "single";
}

// The views in header and data point into bytes, which must stay alive during the call; the events
// own copies of their texts.
PpkEventFile parsePpkEvents(std::string_view bytes) {
    PpkEventFile file;
    std::vector<std::string_view> header;
    std::vector<std::pair<int64_t, std::string_view>> data;
    int64_t lineNo = 0;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t end = bytes.find('\n', pos);
        // A last line without a line feed ends at the end of the bytes; pos then passes the size
        // and the loop stops.
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        // Counts header and blank lines too, so that the number in a message is the line's place
        // in the file.
        ++lineNo;
        // Without this a blank line ending in CR LF would be taken for an event, as the test below
        // skips spaces and tabs only.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with('%')) {
            if (!data.empty()) refuse(Text::HeaderAfterEvents, {std::to_string(lineNo)});
            header.push_back(line.substr(1));
        } else if (line.find_first_not_of(" \t") != std::string_view::npos) {
            data.emplace_back(lineNo, line);
        }
    }

    // What the header says of the positions: RTKLIB's legend "(lat/lon/height=WGS84/ellipsoidal,
    // ...)", "(x/y/z-ecef=WGS84,...)" or "(e/n/u-baseline=WGS84,...)", and the column names;
    // never the rest of it, where a file name may hold any word.
    std::string said;
    for (const std::string_view h : header) {
        const std::string l = lower(h);
        const size_t start = l.find_first_not_of(" \t");
        if (start != std::string::npos && (l[start] == '(' || l.compare(start, 5, "datum") == 0)) said += l + "\n";
    }
    // The column names are searched as well, since they may carry such words without a legend
    // line.
    if (!header.empty()) said += lower(header.back());
    if (said.find("tokyo") != std::string::npos)
        refuse(Text::TokyoDatum);
    if (said.find("-ecef") != std::string::npos)
        refuse(Text::EcefPositions);
    if (said.find("-baseline") != std::string::npos)
        refuse(Text::EnuBaselines);

    // The last header line names the columns: the time system first.
    const std::vector<std::string_view> names = header.empty() ? std::vector<std::string_view>{} : fieldsOf(header.back());
    const std::string first = names.empty() ? std::string() : lower(names.front());
    if (first != "gpst" && first != "utc" && first != "jst")
        refuse(Text::NoColumnHeader);
    file.timeSystem = first == "gpst" ? "GPST" : first == "utc" ? "UTC" : "JST";
    // Five names at least: time, latitude, longitude, height and one more for Q. The time is one
    // name here but two fields in a data line.
    if (names.size() < 5 || !lower(names[1]).starts_with("latitude") || !lower(names[2]).starts_with("longitude") ||
        !lower(names[3]).starts_with("height"))
        refuse(Text::NoPositionColumns);
    // An apostrophe or "dms" in the latitude's name means three fields for each angle; the
    // longitude is taken to follow the same form.
    file.dms = names[1].find('\'') != std::string_view::npos || lower(names[1]).find("dms") != std::string_view::npos;
    if (said.find("/geodetic") != std::string::npos) file.heights = HeightDatum::Msl, file.heightsStated = true;
    else if (said.find("/ellipsoidal") != std::string::npos) file.heightsStated = true;

    Columns c;
    for (size_t i = 4; i < names.size(); ++i) {
        const std::string n = lower(names[i]);
        const int at = static_cast<int>(i - 4);
        // With the names "GPST latitude(deg) longitude(deg) height(m) Q ns sdn(m)", Q is names[4]
        // and gets 0, ns gets 1 and sdn 2. The deviations are matched with their bracket or in
        // full, so that a covariance column such as sdne(m) is not taken for sdn.
        if (n == "q") c.qualityAt = at;
        else if (n == "ns") c.satellitesAt = at;
        else if (n.starts_with("sdn(") || n == "sdn") c.sdnAt = at;
        else if (n.starts_with("sde(") || n == "sde") c.sdeAt = at;
        else if (n.starts_with("sdu(") || n == "sdu") c.sduAt = at;
    }
    c.after = names.size() - 4;
    if (c.qualityAt < 0) refuse(Text::NoQColumn);
    if (!data.empty()) file.separator = data.front().second.find(',') != std::string_view::npos ? ',' : ' ';

    const size_t posFields = file.dms ? 3 : 1;
    for (const auto& [no, line] : data) {
        const std::vector<std::string_view> f = fieldsOf(line);
        const auto badNamed = [no = no](Text what, std::initializer_list<std::string> chinese,
                                        std::initializer_list<std::string> english) { refuseLine(no, what, chinese, english); };
        const auto bad = [&](Text what, std::initializer_list<std::string> values) { badNamed(what, values, values); };
        // Fields up to and including Q. With Q right after the height that is 2 + 2 + 1 + 0 + 1 =
        // 6 for decimal degrees and 2 + 6 + 1 + 0 + 1 = 10 for degrees, minutes and seconds. Past
        // this check the time, angles and height can be indexed directly; columns behind Q may
        // still be missing.
        const size_t need = c.timeFields + 2 * posFields + 1 + static_cast<size_t>(c.qualityAt) + 1;
        if (f.size() < need) bad(Text::TooFewFields, {std::to_string(f.size()), std::to_string(need)});
        PpkEvent e;
        e.fileLine = no;
        e.time = std::string(f[0]) + " " + std::string(f[1]);
        // The time on the calendar of the file's time system, then UTC.
        UtcTime t{};
        if (f[0].find('/') != std::string_view::npos) {
            if (!parseDateTime(f[0], f[1], t)) bad(Text::NoDateTime, {shown(e.time)});
        } else {
            int64_t week = 0, us = 0;
            // The seconds must lie within one week, 604'800 s.
            if (!parseInt(f[0], week) || week < 0 || week > 100'000 || !parseSecondsUs(f[1], us) || us >= int64_t{604'800'000'000})
                bad(Text::NoGpsWeek, {shown(e.time)});
            // Weeks count from the GPS epoch: "2148 381072.345" is 2021-03-07 plus 4 days
            // 09:51:12.345, so 2021-03-11 09:51:12.345 before the conversion below.
            t = UtcTime{sys_days{year{1980} / January / 6}} + weeks{week} + Micros{us};
        }
        // Both forms of time pass through here. A JST reading of 10:11:12 becomes 01:11:12 UTC,
        // and a UTC file is left as it is.
        if (file.timeSystem == "GPST") t = gpsCalendarToUtc(t);
        else if (file.timeSystem == "JST") t -= hours{9};  // Japan Standard Time, UTC+9 all year
        e.utc = t;

        // i walks along the fields: angle moves it by one or three, so latitude, longitude and
        // height must be read in this order.
        size_t i = c.timeFields;
        const auto angle = [&](Text what, double limit, double& deg, std::string& text) {
            if (!file.dms) {
                if (!parseDouble(f[i], deg)) badNamed(Text::NoReadableAngle, {say(what, Language::Chinese), shown(f[i])},
                                                      {say(what, Language::English), shown(f[i])});
                // The file's own digits are kept rather than printed again from the double, so
                // none are lost or added.
                text = std::string(f[i]);
                if (text.starts_with('+')) text.erase(0, 1);
                ++i;
            } else {
                double d = 0, m = 0, s = 0;
                if (!parseDouble(f[i], d) || !parseDouble(f[i + 1], m) || !parseDouble(f[i + 2], s) || m < 0 || m >= 60 || s < 0 ||
                    s >= 60)
                    badNamed(Text::NoReadableDms, {say(what, Language::Chinese)}, {say(what, Language::English)});
                // The sign is read from the text because zero degrees lose it in a comparison: "-0
                // 30 0" must give -0.5, not 0.5.
                const bool negative = f[i].starts_with('-');
                deg = (std::abs(d) + m / 60 + s / 3600) * (negative ? -1 : 1);
                text = decimalText(deg);
                i += 3;
            }
            if (std::abs(deg) > limit) badNamed(Text::OutOfRange, {say(what, Language::Chinese)}, {say(what, Language::English)});
        };
        angle(Text::Latitude, 90, e.latDeg, e.lat);
        angle(Text::Longitude, 180, e.lngDeg, e.lng);
        if (!parseDouble(f[i], e.height)) bad(Text::NoReadableHeight, {shown(f[i])});
        e.alt = std::string(f[i].starts_with('+') ? f[i].substr(1) : f[i]);
        ++i;
        // From here i is the first field after the height. A column that the header lacks, or that
        // a short line does not reach, gives an empty text, which the parsers refuse.
        const auto at = [&](int k) { return k >= 0 && i + static_cast<size_t>(k) < f.size() ? f[i + static_cast<size_t>(k)] : std::string_view{}; };
        int64_t q = 0;
        if (!parseInt(at(c.qualityAt), q) || q < 1 || q > 6) bad(Text::BadQ, {shown(at(c.qualityAt))});
        e.quality = static_cast<SolutionQuality>(q);
        int64_t ns = 0;
        // The satellite count is optional: without a readable one it stays 0 and the event is
        // kept.
        if (parseInt(at(c.satellitesAt), ns)) e.satellites = static_cast<int>(ns);
        // All three or none: a failure part way may leave sdn already set, so the else branch
        // clears them together.
        e.hasDeviations = parseDouble(at(c.sdnAt), e.sdn) && parseDouble(at(c.sdeAt), e.sde) && parseDouble(at(c.sduAt), e.sdu);
        if (e.hasDeviations) e.sdn = std::abs(e.sdn), e.sde = std::abs(e.sde), e.sdu = std::abs(e.sdu);
        else e.sdn = e.sde = e.sdu = 0;
        file.events.push_back(std::move(e));
    }
    // Reached with a usable header but no data lines.
    if (file.events.empty()) refuse(Text::NoEvents);
    return file;
}

PpkEventFile readPpkEventFile(const std::string& nativePath) {
    InputFile in(nativePath);
    std::string bytes;
    // The hint only saves reallocations; the loop reads until nothing more comes, whatever it
    // said.
    bytes.reserve(in.sizeHint());
    char buf[1 << 16];
    for (size_t n; (n = in.read(buf, sizeof buf)) > 0;) bytes.append(buf, n);
    return parsePpkEvents(bytes);
}

// With sdn 0.03 and sde 0.04 this is the root of 0.00125, about 0.035 m. It is 0 for an event
// without deviations, so hasDeviations must be asked first.
double horizontalSigma(const PpkEvent& e) { return std::sqrt((e.sdn * e.sdn + e.sde * e.sde) / 2); }

std::string trackRefusal(const std::vector<PpkEvent>& events, size_t photos) {
    // Refuses nothing below 20 events or below three per photo: 100 photos need at least 300
    // events. No photos count as one, which leaves the 20 to decide.
    if (events.size() < 20 || events.size() < 3 * std::max<size_t>(photos, 1)) return {};
    std::vector<int64_t> gaps;
    for (size_t k = 1; k < events.size(); ++k) gaps.push_back((events[k].utc - events[k - 1].utc).count());
    std::vector<int64_t> sorted = gaps;
    // nth_element is enough for the median, as only the middle element has to be in its place.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const int64_t median = sorted[sorted.size() / 2];
    // Repeated or backward times give no rate to compare with.
    if (median <= 0) return {};
    // A receiver's epochs fall on its rate to the millisecond; a camera's shots never do.
    const auto onRate = std::count_if(gaps.begin(), gaps.end(), [&](int64_t g) { return std::abs(g - median) <= 1000; });
    // Nine gaps in ten must lie within 1 ms of the median: of 299 gaps, at least 270. A few lost
    // epochs therefore do not hide a track.
    if (static_cast<double>(onRate) < 0.9 * static_cast<double>(gaps.size())) return {};
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.3g", static_cast<double>(median) / 1e6);
    return "This is a per-epoch track, not the camera's events: " + std::to_string(events.size()) + " epochs at a fixed " +
           rate + " s for " + std::to_string(photos) +
           " photos. Process the receiver's event marks instead (RTKLIB: the events file of the time marks)";
}

}  // namespace morvane::check
