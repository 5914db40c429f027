/*
 * Builds fixed-size windows and centres each on its screen once. The constructor sets size, font
 * and background; the first setVisible(true), which show() also goes through, places the window
 * before Qt shows it. placed_ then stays true, so later showings leave the position alone.
 */
#include "ui/form_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace morvane::ui {

FormWindow::FormWindow(const QString& caption, QSize client, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setFixedSize(client);
    setFont(formFont());
    useButtonFace(*this);
    // Only the main window ends the program, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void FormWindow::showAndActivate() {
    show();
    raise();
    activateWindow();
}

void FormWindow::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        centreOnScreen(*this, QSize(0, 0), Corner::MayPass);
    }
    QWidget::setVisible(visible);
}

void useButtonFace(QWidget& window) {
    QPalette pal = window.palette();
    // The automatic fill paints with the Window role, so the button colour must stand there.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
}

void centreOnScreen(QWidget& window, QSize frame, Corner corner) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size() + frame, area);
    // An 826 by 600 window in an 800 by 560 area at (0, 0) centres at (-13, -20): Keep moves it to
    // (0, 0), MayPass leaves it.
    if (corner == Corner::Keep)
        window.move(std::max(outer.left(), area.left()), std::max(outer.top(), area.top()));
    else
        window.move(outer.topLeft());
}

QFont formFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points: the size does not follow the screen's logical dpi.
    font.setPixelSize(11);
    return font;
}

}  // namespace morvane::ui
