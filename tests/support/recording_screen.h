#pragma once
// A screen that keeps the working text as it stood at each showNow, so that a test sees the
// wait message and the progress lines that the final text no longer holds.
#include <string>
#include <vector>

#include "core/screen.h"

namespace morvane::testing {

class RecordingScreen : public MemoryScreen {
public:
    void showNow() override {
        MemoryScreen::showNow();
        shownTexts.push_back(memo().text());
    }
    std::vector<std::string> shownTexts;
};

}  // namespace morvane::testing
