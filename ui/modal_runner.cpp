#include "ui/modal_runner.h"

#include <QApplication>
#include <QDialog>

namespace morvane::ui {
namespace {

ModalAnswerer& answerer() {
    static ModalAnswerer a;
    return a;
}

// The arrow over the program while a box waits for the user in the middle of a command
// that shows the wait cursor.
class ArrowWhileOpen {
public:
    ArrowWhileOpen() : pushed_(QApplication::overrideCursor() != nullptr) {
        if (pushed_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileOpen() {
        if (pushed_) QApplication::restoreOverrideCursor();
    }
    ArrowWhileOpen(const ArrowWhileOpen&) = delete;
    ArrowWhileOpen& operator=(const ArrowWhileOpen&) = delete;

private:
    const bool pushed_;
};

}  // namespace

int runModal(QDialog& dialog) {
    const ArrowWhileOpen arrow;
    if (answerer()) return answerer()(dialog);
    // Application-modal: while it is open, every window of the program is disabled.
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec();
}

void setModalAnswerer(ModalAnswerer a) { answerer() = std::move(a); }

}  // namespace morvane::ui
