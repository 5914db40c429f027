#pragma once
// The frame that the settings dialog and the About box share: a top-level window with a
// fixed-size dialog frame and a close button only. Closing it only hides it; it comes back
// where the user left it, and its first showing puts it in the middle of the screen.
#include <QWidget>

namespace morvane::ui {

class FormWindow : public QWidget {
public:
    FormWindow(const QString& caption, QSize client, QWidget* parent = nullptr);

    // TCustomForm.Show: make visible if hidden, bring to the front, activate.
    void showAndActivate();

    void setVisible(bool visible) override;

private:
    bool placed_ = false;
};

// "MS Sans Serif" at 11 px, falling back to the system's sans-serif face.
QFont formFont();

}  // namespace morvane::ui
