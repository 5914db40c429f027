#pragma once
// StatusBar1: five text panels laid out from the left, each as wide as its width says;
// the last one reaches to the bar's right end whatever its width, and panels pushed
// beyond the end are not seen. The widths never hold the window at a minimum size.
#include <QStatusBar>
#include <QString>

#include <array>

#include "core/status_panels.h"

namespace morvane::ui {

class PanelStatusBar : public QStatusBar {
public:
    static constexpr int kPanels = static_cast<int>(kDesignPanelWidths.size());

    explicit PanelStatusBar(QWidget* parent = nullptr);

    void setPanel(int i, const QString& text, int width);
    QString panelText(int i) const { return panels_.at(static_cast<size_t>(i)).text; }
    int panelWidth(int i) const { return panels_.at(static_cast<size_t>(i)).width; }
    // Where panel i is drawn, in the bar's coordinates.
    QRect panelRect(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Panel {
        QString text;
        int width = 0;
    };
    std::array<Panel, kDesignPanelWidths.size()> panels_;
};

}  // namespace morvane::ui
