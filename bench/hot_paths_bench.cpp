// Micro-benchmarks of the hot paths: the line reader, the keyword test (each line kernel),
// the extraction per line, the pairing per entry and the codec.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/survey/commands.h"
#include "core/flightlog/line_kernel.h"
#include "core/flightlog/text_log_reader.h"
#include "core/platform/codec.h"
#include "core/platform/native_path.h"
#include "core/screen.h"
#include "core/survey/survey.h"

namespace morvane {
namespace {

// None of these is a CAM or an FMT line, so a scan for CAM has only the lines that flightLog puts
// in between to keep.
const char* const kFlightLines[] = {
    "IMU, 377208386, -0.003412, 0.001256, -0.000871, -0.312540, 0.045210, -9.801234, 0, 0, 41.25",
    "ATT, 377208386, -3.52, -3.80, 3.61, 3.80, 272.00, 272.36",
    "GPS, 377208386, 3, 282674400, 1946, 14, 0.72, 30.3484544, 100.0045820, 572.21, 4.12, 181.50, -0.12",
    "BARO, 377208386, 200.76, 95312.34, 31.20, -0.12",
    "RCOU, 377208386, 1500, 1500, 1380, 1500, 1000, 1000, 1000, 1000",
    "CTUN, 377208386, 0.45, 0.00, 0.44, 0.45, 200.00, 200.76, 200.76, 0.00",
    "NTUN, 377208386, 12.50, -3.20, 4.10, 0.20, 4.05, 0.22, 0.01, -0.02",
};
const char* const kCamLine = "CAM, 377205886, 282674400, 1946, 30.3484544, 100.004582, 572.21, 200.76, 571.64, -3.80, 3.80, 272.36";

// A log of about `bytes` bytes, CR LF lines, one CAM line in 2000.
std::string flightLog(size_t bytes) {
    // The loop stops after the line that reaches the size, so the text can run over by part of a
    // line; the extra 256 bytes hold that without a new allocation.
    std::string s;
    s.reserve(bytes + 256);
    for (size_t n = 1; s.size() < bytes; ++n) {
        s += n % 2000 == 0 ? kCamLine : kFlightLines[n % std::size(kFlightLines)];
        s += "\r\n";
    }
    return s;
}

// Serves a string in memory as a ByteSource, so that the timings hold no disk access. It keeps a
// reference, so the string must outlive it. A read past the end gives 0 bytes. The position is
// never set back, which is why the benchmarks make a new source for each pass.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(const std::string& s) : s_(s) {}
    size_t read(char* buf, size_t size) override {
        const size_t n = std::min(size, s_.size() - pos_);
        std::memcpy(buf, s_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const std::string& s_;
    size_t pos_ = 0;
};

// Times a whole scan of 64 MiB for each block size given as the argument. Handing linesKept to
// DoNotOptimize keeps the compiler from dropping the work.
void BM_LineReader(benchmark::State& state) {
    const std::string log = flightLog(64u << 20);
    for (auto _ : state) {
        MemorySource src(log);
        LogScan scan = scanTextLog(src, {"CAM", false}, [](int64_t) {}, nullptr, static_cast<size_t>(state.range(0)));
        benchmark::DoNotOptimize(scan.linesKept);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}
// Blocks of 64 KiB, 256 KiB and 1 MiB.
BENCHMARK(BM_LineReader)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The fast read's blocks, without (0) and with (1) the FMT lines collected in the same pass.
void BM_LineReaderFmt(benchmark::State& state) {
    // This log holds no FMT line, so the run with formats shows what looking for them costs, not
    // what storing them costs.
    const std::string log = flightLog(64u << 20);
    const bool withFormats = state.range(0) != 0;
    state.SetLabel(withFormats ? "FMT lines" : "no FMT lines");
    for (auto _ : state) {
        MemorySource src(log);
        FmtCatalogue formats;
        LogScan scan = scanTextLog(src, {"CAM", false}, [](int64_t) {}, withFormats ? &formats : nullptr, kLogBlockSize);
        benchmark::DoNotOptimize(scan.linesKept);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_LineReaderFmt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs one kernel by itself over 16 MiB, without the reader around it. The argument is an index
// into lineKernels(), and the label shows the kernel's name.
void BM_KeywordTest(benchmark::State& state) {
    const std::string log = flightLog(16u << 20);
    const NamedLineKernel k = lineKernels()[static_cast<size_t>(state.range(0))];
    state.SetLabel(k.name);
    for (auto _ : state) {
        const char* p = log.data();
        const char* const end = p + log.size();
        bool start = true;
        uint64_t lines = 0;
        while (p < end) {
            const LineStep s = k.run(p, end, start, {"CAM", true}, UINT64_MAX);
            lines += s.lineEnds;
            p = s.stop;
            // Only the first call begins at the start of the text; the later ones take up where
            // the last one stopped.
            start = false;
            // A candidate is stepped over by one byte and not examined further, so the loop moves
            // on and the time stays that of the kernel.
            if (s.candidate) ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}
// DenseRange includes both ends, hence the -1. The count is taken while the benchmarks are
// registered, before main runs.
BENCHMARK(BM_KeywordTest)->DenseRange(0, static_cast<int>(lineKernels().size()) - 1)->Unit(benchmark::kMillisecond);

void BM_ExtractionPerLine(benchmark::State& state) {
    std::string cams;
    for (int i = 0; i < 100000; ++i) (cams += kCamLine) += "\r\n";
    Survey survey;
    // Counted with the name CAM as 1, these places of kCamLine hold 30.3484544, 100.004582,
    // 572.21, -3.80, 3.80 and 272.36, the same six values as in the lines of BM_PairingPerEntry.
    for (int n : {5, 6, 7, 10, 11, 12}) survey.CamSetV[n] = 1;
    for (auto _ : state) {
        // The result is read from the same memo that held the input, so each pass needs a freshly
        // filled screen. Filling it is kept out of the time.
        state.PauseTiming();
        MemoryScreen screen;
        screen.memo().setText(cams);
        state.ResumeTiming();
        extractPos(survey, screen);
        benchmark::DoNotOptimize(screen.memo().text().data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_ExtractionPerLine)->Unit(benchmark::kMillisecond);

// Pairs 5000 position lines with 5000 photo names. The photos are empty files in a folder of this
// process's own, made once before the timed loop and removed after it.
void BM_PairingPerEntry(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("morvane-bench-photos-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const int photos = 5000;
    for (int i = 1; i <= photos; ++i) {
        char name[32];
        // Four digits are enough for 1 to 5000, so the names sort in the order of their numbers:
        // IMG_0001.JPG to IMG_5000.JPG.
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        if (f) std::fclose(f);
    }
    std::string lines;
    for (int i = 0; i < photos; ++i) lines += "30.3484544,100.004582,572.21,-3.80,3.80,272.36,\r\n";
    Survey survey;
    survey.LogDir = dir.string() + "/";
    for (auto _ : state) {
        state.PauseTiming();
        MemoryScreen screen;
        screen.memo().setText(lines);
        state.ResumeTiming();
        addPhotoNames(survey, screen);
        benchmark::DoNotOptimize(screen.memo().text().data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * photos);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PairingPerEntry)->Unit(benchmark::kMillisecond);

// Decodes a text of at least 1 MiB in which Chinese status words alternate with plain ASCII CAM
// lines, so both one-byte and two-byte characters are met. The throughput counts the CP936 bytes
// going in, not the UTF-8 bytes coming out.
void BM_Codec(benchmark::State& state) {
    std::string text;
    const std::string status = utf8ToCp936("已经处理完第100000行 IMG_0001.JPG 总500图 ");
    while (text.size() < (1u << 20)) text += status + kCamLine + "\r\n";
    for (auto _ : state) {
        std::string utf8 = cp936ToUtf8(text);
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Codec)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane

// Stands outside the namespaces because it defines the program's main.
BENCHMARK_MAIN();
