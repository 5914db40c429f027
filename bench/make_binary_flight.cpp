// Writes a binary flight log (DataFlash messages) and its exact text form from the same
// messages: every FMT length computed from its format, every value written in the text
// form of the project's format notes. It knows nothing of Morvane's reader, so the two
// check each other.
//
//   make_binary_flight sample BIN TEXT            the example flight (examples/flight)
//   ... --accuracies                              with GPA messages (HAcc, VAcc) beside each
//                                                 GPS message, a second receiver's GPA2, and
//                                                 a GPA of the first further from each CAM
//   make_binary_flight eras BIN TEXT              every CAM era, every format character,
//                                                 a late FMT and a type defined again
//   make_binary_flight big BIN TEXT --size 1G     a realistic mix for the benchmarks
//   ... --late-types N                            N more types, each defined (its FMT) at the
//                                                 next of N evenly spaced points of the flight
//                                                 and written every 500 messages from there
//   ... [--damage KIND]...                        cut, garbage, unknown, overrun, shortfmt,
//                                                 undecodable, early (a message before its FMT)
//
// TEXT is "-" for none. The damage that the reader must report goes to standard output as
// "places bytes undecodable".
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "size_argument.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

class Sink {
public:
    Sink(const char* path) : f_(std::string_view(path) == "-" ? nullptr : std::fopen(path, "wb")) {
        if (!f_ && std::string_view(path) != "-") fail(path);
    }
    ~Sink() {
        flush();
        if (f_ && std::fclose(f_) != 0) fail("close");
    }
    std::string& buf() { return buf_; }
    void maybeFlush() {
        if (buf_.size() > (size_t{1} << 20)) flush();
    }
    uint64_t written() const { return total_ + buf_.size(); }
    void flush() {
        if (f_ && !buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) fail("write");
        total_ += buf_.size();
        buf_.clear();
    }
    // Drops the last n bytes written (for a log cut short).
    void cut(size_t n) {
        flush();
        if (f_) {
            std::fflush(f_);
            const long at = std::ftell(f_);
            if (std::fseek(f_, at - static_cast<long>(n), SEEK_SET) != 0) fail("seek");
            if (::ftruncate(fileno(f_), at - static_cast<long>(n)) != 0) fail("truncate");
        }
        total_ -= n;
    }

private:
    std::FILE* f_;
    std::string buf_;
    uint64_t total_ = 0;
};

size_t sizeOf(char c) {
    switch (c) {
    case 'b': case 'B': case 'M': return 1;
    case 'h': case 'H': case 'c': case 'C': case 'g': return 2;
    case 'i': case 'I': case 'e': case 'E': case 'L': case 'f': case 'n': return 4;
    case 'q': case 'Q': case 'd': return 8;
    case 'N': return 16;
    case 'Z': case 'a': return 64;
    default: return 0;
    }
}

struct Type {
    uint8_t id;
    std::string name, format, columns;
    int length() const {
        int n = 3;
        for (char c : format) n += static_cast<int>(sizeOf(c));
        return n;
    }
};

// One value: integers and fixed-point values as their stored integer, floats as a
// double, texts as bytes, half floats as their bits, arrays as 32 numbers.
struct V {
    int64_t i = 0;
    double d = 0;
    std::string s;
    std::vector<int16_t> a;
    V(int64_t v) : i(v), d(static_cast<double>(v)) {}
    V(int v) : V(static_cast<int64_t>(v)) {}
    V(double v) : d(v) {}
    V(const char* v) : s(v) {}
    V(std::string v) : s(std::move(v)) {}
    V(std::vector<int16_t> v) : a(std::move(v)) {}
    static V half(uint16_t bits) { V v(static_cast<int64_t>(bits)); return v; }
};

template <class T>
void putRaw(std::string& out, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
}

template <class T>
void putDec(std::string& out, T v) {
    char b[32];
    out.append(b, std::to_chars(b, b + sizeof b, v).ptr);
}

template <class F>
void putShortest(std::string& out, F v) {
    if (std::isnan(v)) { out += "NaN"; return; }
    if (std::isinf(v)) { out += v < 0 ? "-Infinity" : "Infinity"; return; }
    char b[64];
    out.append(b, std::to_chars(b, b + sizeof b, v).ptr);
}

void putScaled(std::string& out, int64_t v, int64_t div, bool dropZeros) {
    if (v < 0) out += '-';
    const uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    putDec(out, m / static_cast<uint64_t>(div));
    std::string frac;
    for (int64_t d = div / 10, r = static_cast<int64_t>(m % static_cast<uint64_t>(div)); d > 0; d /= 10) {
        frac += static_cast<char>('0' + r / d);
        r %= d;
    }
    if (dropZeros) while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) out += '.' + frac;
}

float fromHalf(uint16_t h) {
    const int e = (h >> 10) & 31, m = h & 1023;
    float v = e == 0 ? std::ldexp(float(m), -24)
            : e == 31 ? (m ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity())
                      : std::ldexp(float(m + 1024), e - 25);
    return (h & 0x8000) ? -v : v;
}

void putText(std::string& out, std::string_view s, size_t width) {
    s = s.substr(0, std::min(s.find('\0'), width));
    for (char c : s) out += (c == '\r' || c == '\n') ? ' ' : c;
}

class Log {
public:
    Log(const char* bin, const char* text) : bin_(bin), text_(text) {
        fmt_ = {128, "FMT", "BBnNZ", "Type,Length,Name,Format,Columns"};
        define(fmt_);
    }

    void define(const Type& t, bool withText = true) {
        emit(fmt_, {int64_t{t.id}, int64_t{t.length()}, t.name, t.format, t.columns}, withText);
    }

    // One message in both forms; with withText false it goes to the binary form only (a
    // message that the reader is to skip).
    void emit(const Type& t, const std::vector<V>& values, bool withText = true) {
        std::string& b = bin_.buf();
        std::string line = t.name;
        b += '\xA3';
        b += '\x95';
        b += static_cast<char>(t.id);
        for (size_t k = 0; k < t.format.size(); ++k) {
            const char c = t.format[k];
            const V& v = values.at(k);
            line += ", ";
            switch (c) {
            case 'b': putRaw(b, int8_t(v.i)); putDec(line, int(int8_t(v.i))); break;
            case 'B': case 'M': putRaw(b, uint8_t(v.i)); putDec(line, unsigned(uint8_t(v.i))); break;
            case 'h': putRaw(b, int16_t(v.i)); putDec(line, int16_t(v.i)); break;
            case 'H': putRaw(b, uint16_t(v.i)); putDec(line, uint16_t(v.i)); break;
            case 'i': putRaw(b, int32_t(v.i)); putDec(line, int32_t(v.i)); break;
            case 'I': putRaw(b, uint32_t(v.i)); putDec(line, uint32_t(v.i)); break;
            case 'q': putRaw(b, int64_t(v.i)); putDec(line, int64_t(v.i)); break;
            case 'Q': putRaw(b, uint64_t(v.i)); putDec(line, uint64_t(v.i)); break;
            case 'c': putRaw(b, int16_t(v.i)); putScaled(line, int16_t(v.i), 100, false); break;
            case 'C': putRaw(b, uint16_t(v.i)); putScaled(line, uint16_t(v.i), 100, false); break;
            case 'e': putRaw(b, int32_t(v.i)); putScaled(line, int32_t(v.i), 100, false); break;
            case 'E': putRaw(b, uint32_t(v.i)); putScaled(line, uint32_t(v.i), 100, false); break;
            case 'L': putRaw(b, int32_t(v.i)); putScaled(line, int32_t(v.i), 10000000, true); break;
            case 'f': putRaw(b, float(v.d)); putShortest(line, float(v.d)); break;
            case 'd': putRaw(b, v.d); putShortest(line, v.d); break;
            case 'g': putRaw(b, uint16_t(v.i)); putShortest(line, fromHalf(uint16_t(v.i))); break;
            case 'n': case 'N': case 'Z': {
                const size_t w = sizeOf(c);
                std::string s = v.s.substr(0, w);
                s.resize(w, '\0');
                b += s;
                putText(line, v.s, w);
                break;
            }
            case 'a':
                line += '[';
                for (int j = 0; j < 32; ++j) {
                    const int16_t x = j < int(v.a.size()) ? v.a[size_t(j)] : 0;
                    putRaw(b, x);
                    if (j) line += ' ';
                    putDec(line, x);
                }
                line += ']';
                break;
            default: break;  // a character outside the table: no bytes, no text
            }
        }
        if (withText) {
            text_.buf() += line;
            text_.buf() += "\r\n";
        }
        bin_.maybeFlush();
        text_.maybeFlush();
    }

    // Bytes that are no message.
    void raw(std::string_view bytes) {
        bin_.buf() += bytes;
    }
    void cutBinary(size_t n) { bin_.cut(n); }
    uint64_t binaryWritten() const { return bin_.written(); }

private:
    Sink bin_, text_;
    Type fmt_;
};

// The example flight: 4 Hz IMU/ATT/BARO, 2 Hz GPS/CTUN, a photo every 10 s along a line
// to the east. Six CAM messages; the values are those of the sample's POS file.
void sample(Log& log, bool accuracies) {
    const Type parm{129, "PARM", "QNf", "TimeUS,Name,Value"};
    const Type gps{130, "GPS", "QBIHBcLLefffB", "TimeUS,Status,GMS,GWk,NSats,HDop,Lat,Lng,Alt,Spd,GCrs,VZ,U"};
    const Type imu{131, "IMU", "QffffffIIfBB", "TimeUS,GyrX,GyrY,GyrZ,AccX,AccY,AccZ,EG,EA,T,GH,AH"};
    const Type att{132, "ATT", "QccccCCCC", "TimeUS,DesRoll,Roll,DesPitch,Pitch,DesYaw,Yaw,ErrRP,ErrYaw"};
    const Type baro{133, "BARO", "QffcfIff", "TimeUS,Alt,Press,Temp,CRt,SMS,Offset,GndTemp"};
    const Type ctun{134, "CTUN", "Qfffffffccf", "TimeUS,ThI,ABst,ThO,ThH,DAlt,Alt,BAlt,DSAlt,SAlt,TAlt"};
    const Type msg{135, "MSG", "QZ", "TimeUS,Message"};
    const Type cam{136, "CAM", "QIHLLeeeccC", "TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw"};
    for (const Type* t : {&parm, &gps, &imu, &att, &baro, &ctun, &msg, &cam}) log.define(*t);
    const Type gpa{137, "GPA", "QCCCCBIH", "TimeUS,VDop,HAcc,VAcc,SAcc,VV,SMS,Delta"};
    const Type gpa2{138, "GPA2", "QCCCCBIH", "TimeUS,VDop,HAcc,VAcc,SAcc,VV,SMS,Delta"};
    if (accuracies) log.define(gpa), log.define(gpa2);
    const char* const parms[][2] = {{"SYSID_SW_MREV", "120"}, {"SYSID_THISMAV", "1"}, {"CAM_TRIGG_TYPE", "1"},
                                    {"CAM_DURATION", "10"},   {"CAM_TRIGG_DIST", "25"}, {"WPNAV_SPEED", "800"},
                                    {"RTL_ALT", "6000"},      {"BATT_CAPACITY", "16000"}};
    for (int i = 1; i <= 8; ++i) log.emit(parm, {31263488 + i * 1043, parms[i - 1][0], std::atof(parms[i - 1][1])});
    const int64_t t0 = 377205886, gms0 = 282674400, week = 1946, lat0 = 303484544, lng0 = 1000045820, home = 37145;
    log.emit(msg, {t0 - 900000, "ArduCopter V3.4.6 (a06c6a1c)"});
    log.emit(msg, {t0 - 850000, "Frame: QUAD"});
    int photo = 0;
    int64_t t = t0;
    for (int c = 0; c < 66; ++c) {
        t = t0 + c * 250000;
        const int64_t ms = gms0 + c * 250, lng = lng0 + c * 261, lat = lat0 + (c % 3) * 4;
        const int64_t rel = 20000 + (c % 7) * 13 - 39;  // hundredths
        const int64_t yaw = 9000 + (c % 9) * 41 - 164, roll = (c % 11) * 37 - 185, pitch = (c % 13) * 29 - 174;
        log.emit(imu, {t + 1200, (c % 3) * 13 / 1e4 - 0.0013, (c % 4) * 9 / 1e4 - 0.0013, (c % 5) * 7 / 1e4 - 0.0014,
                       0.12 + (c % 6) * 0.011, -0.07 + (c % 5) * 0.013, -9.81 + (c % 4) * 0.017, 0, 0,
                       (4120 + c % 10) / 100.0, 1, 1});
        log.emit(att, {t + 2900, 0, roll, 0, pitch, 9000, yaw, 1, 3});
        log.emit(baro, {t + 4100, (rel + 41) / 100.0, (7945311 - rel * 96 / 10) / 100.0, 2851,
                        ((c % 3) * 5 - 5) / 100.0, (t + 4100) / 1000, 0.0, 0.0});
        if (c % 2 == 0) {
            log.emit(gps, {t + 6800, 3, ms, week, 14, 71, lat, lng, home + rel, 5.01, (8970 + c % 10) / 100.0, -0.02, 1});
            // HAcc (40 + c) and VAcc (70 + 2 c) hundredths of a metre, the same TimeUS as the GPS message.
            if (accuracies) {
                log.emit(gpa, {t + 6800, 92, 40 + c, 70 + 2 * c, 31, 1, (t + 6800) / 1000, 200});
                log.emit(gpa2, {t + 6800, 92, 250, 400, 31, 1, (t + 6800) / 1000, 200});
            }
            log.emit(ctun, {t + 7300, 0.38, 0.0, 0.41, 0.38, 200.0, rel / 100.0, (rel + 41) / 100.0, 0, 0, 200.0});
        }
        if (c % 10 == 5 && photo < 6) {
            ++photo;
            log.emit(cam, {t + 9500, ms + 9, week, lat, lng, home + rel, rel, home + rel - 57, roll, pitch, yaw});
            if (accuracies) log.emit(gpa, {t + 9500 + 300000, 92, 999, 999, 31, 1, (t + 9800) / 1000, 200});
        }
        if (c == 33) log.emit(msg, {t + 8000, "Mission: 3 WP"});
    }
    log.emit(msg, {t0 + 66 * 250000, "Mission: 7 RTL"});
}

// Every CAM era in turn on one type number (each FMT redefines it), a type defined late,
// and one message of each format character with edge values.
void eras(Log& log) {
    const char* const camFormats[][2] = {
        {"IHLLeccC", "GPSTime,GPSWeek,Lat,Lng,Alt,Roll,Pitch,Yaw"},
        {"QIHLLeeccC", "TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,Roll,Pitch,Yaw"},
        {"QIHLLeeeccC", "TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw"},
        {"QBHIHLLeeeccC", "TimeUS,I,Img,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,R,P,Y"},
        {"QBHIHLLeeefff", "TimeUS,I,Img,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,R,P,Y"},
    };
    const V lat = 303484544, lng = 1000045820, neg = -75000000, whole = 300000000;
    for (int era = 0; era < 5; ++era) {
        const Type cam{140, "CAM", camFormats[era][0], camFormats[era][1]};
        log.define(cam);
        for (int k = 0; k < 2; ++k) {
            const int64_t ms = 282674400 + era * 1000 + k * 100;
            std::vector<V> v;
            switch (era) {
            case 0: v = {ms, 1946, lat, k ? neg : lng, 57221, -380, 380, 27236}; break;
            case 1: v = {377205886 + k, ms, 1946, lat, k ? whole : lng, 57221, 20076, -380, 0, 27236}; break;
            case 2: v = {377205886 + k, ms, 1946, lat, lng, 57221, 20076, 57164, -380, 380, 27236}; break;
            case 3: v = {377205886 + k, 0, 17 + k, ms, 1946, lat, lng, 57221, 20076, 57164, -5, 5, 35999}; break;
            default: v = {377205886 + k, 1, 18 + k, ms, 1946, lat, lng, 57221, 20076, 57164, -3.8, 0.1, 272.36}; break;
            }
            log.emit(cam, v);
        }
    }
    // All format characters, edge values; a format holds at most 16 characters.
    const Type ints{141, "ALLA", "bBhHiIqQMcCeELfd", "b,B,h,H,i,I,q,Q,M,c,C,e,E,L,f,d"};
    const Type rest{143, "ALLB", "gnNZa", "g,n,N,Z,a"};
    log.define(ints);
    log.define(rest);
    std::vector<int16_t> arr(32);
    for (int j = 0; j < 32; ++j) arr[size_t(j)] = static_cast<int16_t>(j * 1000 - 16000);
    const int64_t i32min = int64_t{-2147483647} - 1, u32max = 4294967295;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    log.emit(ints, {-128, 255, -32768, 65535, i32min, u32max, std::numeric_limits<int64_t>::min(), int64_t{-1}, 7,
                    -32768, 65535, i32min, u32max, i32min, 1e5, 1e-4});
    log.emit(ints, {0, 0, 0, 0, 0, 0, 0, 0, 0, -5, 5, -1, 1, -5, -0.0, 123456789.0});
    log.emit(ints, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 100000000, nan, -inf});
    log.emit(ints, {2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 1, 0.001, 1e300});
    log.emit(ints, {3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 1, 1200000.0, 5e-324});
    log.emit(ints, {4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 1, 123456789.0, -nan});
    log.emit(ints, {5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 1, inf, 0.1});
    log.emit(rest, {V::half(0x2E66), std::string("AB\0C", 4), std::string("a\rb\nc\td\xff", 9), std::string(64, 'z'), arr});
    log.emit(rest, {V::half(0x8000), "", "", "", arr});
    log.emit(rest, {V::half(0x7C00), "ABCD", std::string(16, 'N'), std::string("multi\0hidden", 12), arr});
    log.emit(rest, {V::half(0x0001), "x", "y", "z", arr});
    log.emit(rest, {V::half(0xFE00), "\r\n", "y", "z", arr});
    log.emit(rest, {V::half(0x3C00), "x", "y", "z", arr});
    // Defined late, just before its first use.
    const Type late{142, "LATE", "Qf", "TimeUS,V"};
    log.define(late);
    log.emit(late, {int64_t{1}, 0.1});
}

// The benchmark's flight: message rates of a real log, 40 bytes a message on average, a
// CAM message every camEvery messages.
void big(Log& log, uint64_t size, int64_t camEvery, int lateTypes) {
    const Type parm{129, "PARM", "QNf", "TimeUS,Name,Value"};
    const Type gps{130, "GPS", "QBIHBcLLeffB", "TimeUS,Status,GMS,GWk,NSats,HDop,Lat,Lng,Alt,Spd,GCrs,U"};
    const Type imu{131, "IMU", "QffffffIIfBB", "TimeUS,GyrX,GyrY,GyrZ,AccX,AccY,AccZ,EG,EA,T,GH,AH"};
    const Type att{132, "ATT", "QccccCCCC", "TimeUS,DesRoll,Roll,DesPitch,Pitch,DesYaw,Yaw,ErrRP,ErrYaw"};
    const Type baro{133, "BARO", "QffcfI", "TimeUS,Alt,Press,Temp,CRt,SMS"};
    const Type rcou{134, "RCOU", "QHHHHHHHH", "TimeUS,C1,C2,C3,C4,C5,C6,C7,C8"};
    const Type ctun{135, "CTUN", "Qffffeccf", "TimeUS,ThI,ABst,ThO,ThH,DAlt,Alt,BAlt,TAlt"};
    const Type powr{136, "POWR", "QCCH", "TimeUS,Vcc,VServo,Flags"};
    const Type msg{137, "MSG", "QZ", "TimeUS,Message"};
    const Type cam{138, "CAM", "QIHLLeeeccC", "TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw"};
    for (const Type* t : {&parm, &gps, &imu, &att, &baro, &rcou, &ctun, &powr, &msg, &cam}) log.define(*t);
    uint64_t s = 88172645463325252ull;
    auto rnd = [&](int64_t n) {
        s ^= s << 13; s ^= s >> 7; s ^= s << 17;
        return static_cast<int64_t>(s % static_cast<uint64_t>(n));
    };
    for (int i = 0; i < 600; ++i) log.emit(parm, {0, "PARAM_" + std::to_string(i), double(rnd(1000))});
    int64_t t = 377205886, ms = 282674400, lat = 303484544, lng = 1000045820, alt = 57221;
    // Sensor values as a flight controller stores them: floats of full precision.
    auto f = [&](int64_t range) { return double(rnd(2000000) - 1000000) * static_cast<double>(range) / 1e8 + 1e-3; };
    // Types that a flight controller defines just before their first use, late in the flight.
    std::vector<Type> late;
    for (int64_t n = 1; log.binaryWritten() < size; ++n) {
        if (static_cast<int>(late.size()) < lateTypes &&
            log.binaryWritten() >= size / static_cast<uint64_t>(lateTypes + 1) * (late.size() + 1)) {
            const int id = 210 + static_cast<int>(late.size());
            late.push_back(Type{static_cast<uint8_t>(id), "LT" + std::to_string(late.size()), "QH", "TimeUS,V"});
            log.define(late.back());
        }
        if (n % 500 == 0)
            for (const Type& lt : late) log.emit(lt, {t, int64_t{lt.id}});
        t += 2500 + rnd(50);
        ms += 2;
        lat += rnd(21) - 10;
        lng += rnd(21) - 10;
        alt += rnd(5) - 2;
        if (camEvery > 0 && n % camEvery == 0) {
            log.emit(cam, {t, ms, 1946, lat, lng, alt, alt - 57021 + rnd(100), alt - 57 + rnd(100), rnd(1000) - 500,
                           rnd(1000) - 500, rnd(36000)});
            continue;
        }
        const int64_t k = rnd(100);
        if (k < 34) log.emit(imu, {t, f(300), f(300), f(300), f(2000), f(2000), f(2000), 0, 0, f(4000), 1, 1});
        else if (k < 52) log.emit(att, {t, rnd(3000), rnd(3000), rnd(3000), rnd(3000), rnd(36000), rnd(36000), 1, 3});
        else if (k < 65) log.emit(rcou, {t, 1000 + rnd(1000), 1000 + rnd(1000), 1000 + rnd(1000), 1000 + rnd(1000),
                                         1000 + rnd(1000), 1000 + rnd(1000), 1000 + rnd(1000), 1000 + rnd(1000)});
        else if (k < 77) log.emit(baro, {t, f(60000), f(10100000), rnd(4000), f(400), t / 1000});
        else if (k < 85) log.emit(gps, {t, 3, ms, 1946, 12 + rnd(6), rnd(200), lat, lng, alt, f(2000), f(36000), 1});
        else if (k < 94) log.emit(ctun, {t, f(100), f(100), f(100), f(100), rnd(60000), rnd(60000), rnd(60000), f(600)});
        else if (k < 99) log.emit(powr, {t, 500 + rnd(10), 500 + rnd(10), 0});
        else log.emit(msg, {t, "Mission: " + std::to_string(rnd(400)) + " WP"});
    }
}

struct Damage {
    int64_t places = 0, bytes = 0, undecodable = 0;
};

// Each kind of damage, written after the flight, with the report the reader must give.
void damage(Log& log, std::string_view kind, Damage& d) {
    const Type probe{200, "PRB", "QH", "TimeUS,V"};
    if (kind == "garbage") {
        log.define(probe);
        log.raw(std::string_view("\x01\x02\xA3\x00\x95\xA3\x95\xC8", 8).substr(0, 7));  // no full header inside
        d.places += 1;
        d.bytes += 7;
        log.emit(probe, {int64_t{1}, 2});
    } else if (kind == "unknown") {
        log.raw(std::string_view("\xA3\x95\xC9\x00\x00\x00", 6));  // type 201, never defined
        d.places += 1;
        d.bytes += 6;
        log.define(probe);
        log.emit(probe, {int64_t{2}, 3});
    } else if (kind == "early") {
        const Type early{202, "ERLY", "Q", "TimeUS"};
        log.emit(early, {int64_t{5}}, false);  // before its FMT: damage
        d.places += 1;
        d.bytes += 11;
        log.define(early);
        log.emit(early, {int64_t{6}});
    } else if (kind == "shortfmt") {
        // An FMT that says length 2 defines nothing; its would-be message is skipped too.
        std::string bad("\xA3\x95\x80\xCB\x02SHRTB", 10);
        bad.resize(89, '\0');
        log.raw(bad);
        log.raw(std::string_view("\xA3\x95\xCB", 3));
        d.places += 1;
        d.bytes += 89 + 3;
        log.define(probe);
        log.emit(probe, {int64_t{3}, 4});
    } else if (kind == "undecodable") {
        const Type odd{204, "ODD", "QX", "TimeUS,X"};
        // X is outside the table: the length counts Q alone, the type frames but does not decode.
        log.define(odd);
        log.raw(std::string("\xA3\x95\xCC", 3) + std::string(8, '\x07'));
        d.undecodable += 1;
        log.define(probe);
        log.emit(probe, {int64_t{4}, 5});
    } else if (kind == "overrun") {
        // Near the end, the header of a known 195-byte type with only a short message
        // after it: skipped byte by byte, the message after it is read.
        const Type longType{205, "LONG", "ZZZ", "A,B,C"};
        log.define(longType);
        log.define(probe);
        log.raw(std::string_view("\xA3\x95\xCD\x00\x00", 5));
        d.places += 1;
        d.bytes += 5;
        log.emit(probe, {int64_t{7}, 8});
    } else if (kind == "cut") {
        log.define(probe);
        log.emit(probe, {int64_t{9}, 10}, false);
        log.cutBinary(4);  // 13-byte message, 9 bytes left
        d.places += 1;
        d.bytes += 9;
    } else {
        std::fprintf(stderr, "make_binary_flight: unknown damage '%.*s'\n", int(kind.size()), kind.data());
        std::exit(2);
    }
}

[[noreturn]] void usage() {
    std::fputs("usage: make_binary_flight sample|eras|big BIN TEXT [--accuracies] [--size N[K|M|G]] [--cam-every N]\n"
               "       [--late-types N] [--damage KIND]...\n"
               "  KIND: cut garbage unknown overrun shortfmt undecodable early\n",
               stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) usage();
    const std::string_view mode = argv[1];
    uint64_t size = 100000000;
    int64_t camEvery = 3000;
    int lateTypes = 0;
    std::vector<std::string_view> damages;
    bool accuracies = false;
    for (int i = 4; i < argc; i += 2) {
        const std::string_view opt = argv[i];
        if (opt == "--accuracies") {
            accuracies = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) usage();
        if (opt == "--size") size = parseSize(argv[i + 1]);
        else if (opt == "--cam-every") camEvery = std::strtoll(argv[i + 1], nullptr, 10);
        else if (opt == "--late-types") lateTypes = std::atoi(argv[i + 1]);
        else if (opt == "--damage") damages.push_back(argv[i + 1]);
        else usage();
    }
    Damage d;
    {
        Log log(argv[2], argv[3]);
        if (mode == "sample") sample(log, accuracies);
        else if (mode == "eras") eras(log);
        else if (mode == "big") big(log, size, camEvery, lateTypes);
        else usage();
        // "overrun" needs the end of the file near, and "cut" makes that end.
        for (const char* last : {"", "overrun", "cut"})
            for (const std::string_view k : damages)
                if (*last ? k == last : k != "overrun" && k != "cut") damage(log, k, d);
    }
    if (!damages.empty()) std::printf("%lld %lld %lld\n", (long long)d.places, (long long)d.bytes, (long long)d.undecodable);
    return 0;
}
