#pragma once
// The photo census of the log's folder taken beside the read instead of before it: it lists
// (and looks up) every photo, which the read never needs. Its status line still comes
// before anything the read shows.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/screen.h"
#include "core/survey/photo_census.h"

namespace morvane::cli {

class CensusBeside {
public:
    // Starts the census of logDir on a thread of its own (taken here and now where none can
    // start); wanted false takes none.
    CensusBeside(std::string logDir, bool wanted);
    ~CensusBeside();
    CensusBeside(const CensusBeside&) = delete;
    CensusBeside& operator=(const CensusBeside&) = delete;

    bool wanted() const noexcept { return wanted_; }
    // The census, once taken: waits for the thread, and throws what it threw.
    const PhotoCensus& take();

private:
    void wait() noexcept;

    std::string logDir_;
    bool wanted_;
    std::optional<PhotoCensus> census_;
    std::exception_ptr failure_;
    std::thread thread_;
};

// A screen whose first drawing (or first() called itself) runs first() once before it:
// the census's status line is printed before the read's wait message.
class FirstThenScreen : public Screen {
public:
    FirstThenScreen(Screen& screen, std::function<void()> first) : screen_(screen), first_(std::move(first)) {}

    WorkingText& memo() override { return screen_.memo(); }
    StatusPanels& status() override { return screen_.status(); }
    void showNow() override {
        first();
        screen_.showNow();
    }
    void first() {
        if (!first_) return;
        const std::function<void()> once = std::move(first_);
        first_ = nullptr;
        once();
    }

private:
    Screen& screen_;
    std::function<void()> first_;
};

}  // namespace morvane::cli
