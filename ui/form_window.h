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

// The system's button-face colour behind a window's controls.
void useButtonFace(QWidget& window);

// Moves a window that is about to be shown for the first time into the middle of its
// screen's free area, counting `frame` (what the frame adds to the client size) as part of
// it. The main window never goes left of or above the area's top left corner; the other
// windows stay centred even when they are larger than the screen.
enum class Corner { MayPass, Keep };
void centreOnScreen(QWidget& window, QSize frame, Corner corner);

}  // namespace morvane::ui
