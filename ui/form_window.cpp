#include "ui/form_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace morvane::ui {

FormWindow::FormWindow(const QString& caption, QSize client, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setFixedSize(client);
    setFont(formFont());
    // Button-face colour behind the controls.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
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
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen) setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    }
    QWidget::setVisible(visible);
}

QFont formFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace morvane::ui
