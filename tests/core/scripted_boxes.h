#pragma once
// Boxes that a test scripts: each message box is recorded, and each file dialog answers
// with the next scripted choice. Like OpenDialog1, the dialog keeps its last accepted name
// and still holds it after a cancel.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/boxes.h"

namespace morvane::testing {

class ScriptedBoxes : public Boxes {
public:
    struct Shown {
        std::string text, caption;
        unsigned flags;
    };

    void messageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        shown.push_back({text, caption, flags});
    }
    std::string chooseLogFile() override {
        ++dialogs;
        if (!choices.empty()) {
            if (choices.front()) accepted = *choices.front();
            choices.pop_front();
        }
        return accepted;
    }

    // A name to accept, or nullopt for Cancel; an empty script cancels.
    void choose(const std::string& name) { choices.emplace_back(name); }
    void cancel() { choices.emplace_back(std::nullopt); }

    std::vector<Shown> shown;
    int dialogs = 0;

private:
    std::deque<std::optional<std::string>> choices;
    std::string accepted;
};

}  // namespace morvane::testing
