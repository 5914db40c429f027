// Makes synthetic flight data for the benchmarks: a text log of an ArduPilot-style flight
// controller (CR LF lines, a FMT and PARM header, then the flight's messages with a CAM
// record every so many lines), or a folder of empty photos. Same seed, same bytes.
//
//   make_flight_log log FILE --size 1G [--cam-every 2000] [--lone-cr-every 0] [--seed 1]
//   make_flight_log cam FILE --lines 1000000     CAM records only
//   make_flight_log photos DIR --count 500       IMG_0001.JPG ... (empty files)
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "size_argument.h"

namespace {

// A 64-bit xorshift generator. It uses nothing but wrapping unsigned arithmetic, so a seed gives
// the same sequence on every platform, which the standard library's distributions do not promise.
// Adding, dropping or reordering a draw anywhere changes all the output after it.
class Rng {
public:
    // The + 1 turns seed 0 into state 1; from a zero state the shifts would return zero forever.
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    // Gives 0 to n - 1 by remainder; n must be positive.
    int64_t below(int64_t n) { return static_cast<int64_t>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t s_;
};

// Gathers output in memory and hands it to the stream in large blocks. It borrows the FILE, so it
// must be destroyed, which flushes the rest, before the caller closes the stream.
class Writer {
public:
    explicit Writer(std::FILE* f) : f_(f) {}
    ~Writer() { flush(); }
    void put(std::string_view s) {
        // Flushing comes before the append, so a piece is never split; one longer than the limit
        // is still buffered whole.
        if (buf_.size() + s.size() > kFlushAt) flush();
        buf_.append(s);
    }
    void integer(int64_t v) {
        char tmp[24];
        const auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        put(std::string_view(tmp, static_cast<size_t>(r.ptr - tmp)));
    }
    // A value with a fixed number of decimals, as the logs print them.
    void fixed(int64_t scaled, int decimals) {
        // The sign is printed by itself because integer division would lose it: -57 with 2
        // decimals has a whole part of 0, yet must print as -0.57.
        if (scaled < 0) {
            put("-");
            scaled = -scaled;
        }
        // With 7 decimals div is 10000000, so 303484544 splits into 30 and 3484544 and prints as
        // 30.3484544.
        int64_t div = 1;
        for (int i = 0; i < decimals; ++i) div *= 10;
        integer(scaled / div);
        put(".");
        char tmp[24];
        int64_t frac = scaled % div;
        // Filling from the right keeps the leading zeros of the fraction: 1005 with 2 decimals
        // leaves 5, printed as 05, giving 10.05.
        for (int i = decimals - 1; i >= 0; --i) {
            tmp[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        put(std::string_view(tmp, static_cast<size_t>(decimals)));
    }
    void sep() { put(", "); }
    void end() { put("\r\n"); }
    // Includes what is still buffered, so main can stop at the wanted size without flushing after
    // each line.
    uint64_t written() const { return total_ + buf_.size(); }
    void flush() {
        // A short write ends the whole program, since a truncated log would spoil a benchmark
        // unnoticed.
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) {
            std::perror("write");
            std::exit(1);
        }
        total_ += buf_.size();
        buf_.clear();
    }

private:
    static constexpr size_t kFlushAt = size_t{1} << 20;
    std::FILE* f_;
    std::string buf_;
    uint64_t total_ = 0;
};

// The state shared by the CAM and GPS lines, held as scaled integers so that no floating-point
// rounding can alter the output. The generator lives here too, so one seed settles both the
// movement and the values printed.
struct Flight {
    Rng rng{1};
    int64_t timeUs = 377205886;
    int64_t gpsMs = 282674400;
    int64_t lat = 303484544;  // 1e-7 degrees
    int64_t lng = 1000045820;
    int64_t alt = 57221;  // cm

    // Moves time on by 2500 to 2549 microseconds, latitude and longitude by at most 10 units
    // (0.000001 degrees) and height by at most 2 cm. Call it before each record so that times
    // strictly increase.
    void step() {
        timeUs += 2500 + rng.below(50);
        gpsMs += 2;
        lat += rng.below(21) - 10;
        lng += rng.below(21) - 10;
        alt += rng.below(5) - 2;
    }
};

// The fields follow the column order of the CAM entry in header(); change both together.
void camLine(Writer& w, Flight& f, std::string_view keyword = "CAM") {
    w.put(keyword);
    w.sep();
    w.integer(f.timeUs);
    w.sep();
    w.integer(f.gpsMs);
    w.sep();
    w.integer(1946);
    w.sep();
    w.fixed(f.lat, 7);
    w.sep();
    w.fixed(f.lng, 7);
    w.sep();
    w.fixed(f.alt, 2);
    w.sep();
    // At the starting height of 57221 this gives 200 to 299, printed as 2.00 to 2.99.
    w.fixed(f.alt - 57021 + f.rng.below(100), 2);
    w.sep();
    // Stays within -0.57 and +0.42 of the height printed two fields earlier.
    w.fixed(f.alt - 57 + f.rng.below(100), 2);
    w.sep();
    w.fixed(f.rng.below(1000) - 500, 2);
    w.sep();
    w.fixed(f.rng.below(1000) - 500, 2);
    w.sep();
    w.fixed(f.rng.below(36000), 2);
    w.end();
}

// One line of the flight's ordinary traffic; the mix follows a real log's rates.
void flightLine(Writer& w, Flight& f) {
    Rng& r = f.rng;
    const int64_t kind = r.below(100);
    // Appends count fields, each with its separator in front, drawn from -range to range - 1 in
    // scaled units: 6 decimals and 20000000 give -20.000000 to 19.999999.
    auto values = [&](int count, int decimals, int64_t range) {
        for (int i = 0; i < count; ++i) {
            w.sep();
            w.fixed(r.below(2 * range) - range, decimals);
        }
    };
    auto head = [&](std::string_view name) {
        w.put(name);
        w.sep();
        w.integer(f.timeUs);
    };
    // The limits are cumulative percentages: IMU takes 30 of 100 draws, ATT the next 15, RCOU the
    // next 10. Widening one branch means shifting the limits after it.
    if (kind < 30) {
        head("IMU");
        values(6, 6, 20000000);
        w.sep();
        w.integer(0);
        w.sep();
        w.integer(0);
        values(1, 2, 4000);
    } else if (kind < 45) {
        head("ATT");
        values(6, 2, 18000);
    } else if (kind < 55) {
        head("RCOU");
        for (int i = 0; i < 8; ++i) {
            w.sep();
            w.integer(1000 + r.below(1000));
        }
    } else if (kind < 65) {
        head("BARO");
        values(1, 2, 60000);
        values(1, 2, 10100000);
        values(2, 2, 4000);
    } else if (kind < 73) {
        head("GPS");
        w.sep();
        w.integer(3);
        w.sep();
        w.integer(f.gpsMs);
        w.sep();
        w.integer(1946);
        w.sep();
        w.integer(12 + r.below(6));
        values(1, 2, 200);
        w.sep();
        // The same position as camLine prints, so GPS and CAM records describe one track.
        w.fixed(f.lat, 7);
        w.sep();
        w.fixed(f.lng, 7);
        w.sep();
        w.fixed(f.alt, 2);
        values(3, 2, 2000);
    } else if (kind < 83) {
        head("CTUN");
        values(9, 2, 60000);
    } else if (kind < 90) {
        head("NTUN");
        values(8, 2, 100000);
    } else if (kind < 96) {
        head("POWR");
        values(3, 3, 6000);
    } else if (kind < 98) {
        head("CMD");
        values(7, 4, 10000);
    } else {
        head("MSG");
        w.sep();
        w.put("Mission: ");
        w.integer(r.below(400));
        w.put(" WP");
    }
    w.end();
}

void header(Writer& w) {
    static const char* const fmts[] = {
        "FMT, 128, 89, FMT, BBnNZ, Type,Length,Name,Format,Columns",
        "FMT, 129, 23, PARM, QNf, TimeUS,Name,Value",
        "FMT, 130, 45, GPS, QBIHBcLLeeEefB, TimeUS,Status,GMS,GWk,NSats,HDop,Lat,Lng,Alt,Spd,GCrs,VZ",
        "FMT, 131, 40, IMU, QffffffIIfBB, TimeUS,GyrX,GyrY,GyrZ,AccX,AccY,AccZ,EG,EA,T",
        "FMT, 132, 37, ATT, QccccCC, TimeUS,DesRoll,Roll,DesPitch,Pitch,DesYaw,Yaw",
        "FMT, 133, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw",
        "FMT, 134, 28, BARO, Qffcf, TimeUS,Alt,Press,Temp,CRt",
        "FMT, 135, 25, RCOU, QHHHHHHHH, TimeUS,C1,C2,C3,C4,C5,C6,C7,C8",
        "FMT, 136, 41, CTUN, Qfffffecf, TimeUS,ThI,ABst,ThO,ThH,DAlt,Alt,BAlt,DSAlt",
        "FMT, 137, 38, NTUN, Qffffffff, TimeUS,DPosX,DPosY,DVelX,DVelY,VelX,VelY,DAcX,DAcY",
        "FMT, 138, 20, POWR, QCCH, TimeUS,Vcc,VServo,Flags",
        "FMT, 139, 42, CMD, QHHHfffffff, TimeUS,CTot,CNum,CId,Prm1,Prm2,Prm3,Prm4,Lat,Lng,Alt",
        "FMT, 140, 75, MSG, QZ, TimeUS,Message",
    };
    for (const char* f : fmts) {
        w.put(f);
        w.end();
    }
    // A generator of its own with a fixed seed keeps the header identical for every --seed and
    // takes no draws from the flight.
    Rng r(7);
    for (int i = 0; i < 600; ++i) {
        w.put("PARM, 0, PARAM_");
        w.integer(i);
        w.sep();
        w.integer(r.below(1000));
        w.end();
    }
}

[[noreturn]] void usage() {
    std::fputs("usage: make_flight_log log FILE --size N[K|M|G] [--cam-every N] [--lone-cr-every N] [--seed N]\n"
               "       make_flight_log cam FILE --lines N [--seed N]\n"
               "       make_flight_log photos DIR --count N\n",
               stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) usage();
    const std::string_view mode = argv[1];
    const char* target = argv[2];
    uint64_t size = 0, lines = 0, count = 0, seed = 1;
    int64_t camEvery = 2000, loneCrEvery = 0;
    // Options come as name and value, hence the step of two.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string_view opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--size") size = parseSize(v);
        else if (opt == "--lines") lines = parseSize(v);
        else if (opt == "--count") count = parseSize(v);
        else if (opt == "--seed") seed = std::strtoull(v, nullptr, 10);
        else if (opt == "--cam-every") camEvery = std::strtoll(v, nullptr, 10);
        else if (opt == "--lone-cr-every") loneCrEvery = std::strtoll(v, nullptr, 10);
        else usage();
    }
    if (mode == "photos") {
        std::filesystem::create_directories(target);
        for (uint64_t i = 1; i <= count; ++i) {
            // Room for the longest case: 5 characters, 20 digits, 4 for the extension and the
            // terminator make 30. The width of 4 is a minimum, so photo 10000 becomes
            // IMG_10000.JPG.
            char name[32];
            std::snprintf(name, sizeof name, "/IMG_%04llu.JPG", static_cast<unsigned long long>(i));
            std::FILE* f = std::fopen((std::string(target) + name).c_str(), "wb");
            if (!f) {
                std::perror(target);
                return 1;
            }
            std::fclose(f);
        }
        return 0;
    }
    // Checked before the file is opened, so a mistyped mode does not truncate an existing target.
    if (mode != "log" && mode != "cam") usage();
    // Binary mode, or Windows would turn each CR LF into CR CR LF.
    std::FILE* out = std::fopen(target, "wb");
    if (!out) {
        std::perror(target);
        return 1;
    }
    {
        // The enclosing block ends the writer's life, and so does its last flush, before fclose
        // below.
        Writer w(out);
        Flight flight;
        flight.rng = Rng(seed);
        if (mode == "cam") {
            for (uint64_t i = 0; i < lines; ++i) {
                flight.step();
                camLine(w, flight);
            }
        } else {
            header(w);
            // The size is tested before each line, so the last line is complete and the file may
            // run slightly past it; the header is written whole even for a smaller size.
            for (int64_t n = 1; w.written() < size; ++n) {
                flight.step();
                if (camEvery > 0 && n % camEvery == 0) camLine(w, flight);
                else flightLine(w, flight);
                // A stray CR inside a line, as some serial captures leave them.
                if (loneCrEvery > 0 && n % loneCrEvery == 0) {
                    // Comes in addition to line n and draws no random numbers, so the flight's own
                    // lines stay as they would be without it.
                    w.put("MSG, 0, \r");
                    w.put("stray CR");
                    w.end();
                }
            }
        }
    }
    // Closing writes out the stream's own buffer, so a full disk may show up only here.
    if (std::fclose(out) != 0) {
        std::perror(target);
        return 1;
    }
    return 0;
}
