#include "ui/modal_runner.h"

#include <QDialog>

namespace morvane::ui {
namespace {

ModalAnswerer& answerer() {
    static ModalAnswerer a;
    return a;
}

}  // namespace

int runModal(QDialog& dialog) {
    if (answerer()) return answerer()(dialog);
    // Application-modal: while it is open, every window of the program is disabled.
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec();
}

void setModalAnswerer(ModalAnswerer a) { answerer() = std::move(a); }

}  // namespace morvane::ui
