#pragma once
// The five panels of StatusBar1: a text each and a width in px.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// Width rule: 7 px for each byte of the text (a Chinese character counts 2).
constexpr int32_t panelWidthFor(std::string_view text) { return static_cast<int32_t>(7 * text.size()); }

// The panels' widths at start.
constexpr std::array<int32_t, 5> kDesignPanelWidths{100, 100, 50, 50, 50};

struct StatusPanel {
    std::string text;
    int32_t width = 0;
};

class StatusPanels {
public:
    static constexpr int kCount = static_cast<int>(kDesignPanelWidths.size());

    StatusPanels() {
        for (int i = 0; i < kCount; ++i) panels_[static_cast<size_t>(i)].width = kDesignPanelWidths[static_cast<size_t>(i)];
    }

    const StatusPanel& operator[](int i) const { return panels_.at(static_cast<size_t>(i)); }
    void setText(int i, std::string text) { panels_.at(static_cast<size_t>(i)).text = std::move(text); }
    // Set the text, then the width by the width rule.
    void setTextAndWidth(int i, std::string text) {
        auto& p = panels_.at(static_cast<size_t>(i));
        p.text = std::move(text);
        p.width = panelWidthFor(p.text);
    }

private:
    std::array<StatusPanel, kDesignPanelWidths.size()> panels_;
};

}  // namespace morvane
