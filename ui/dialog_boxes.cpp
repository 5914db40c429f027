#include "ui/dialog_boxes.h"

#include "core/platform/codec.h"
#include "ui/message_boxes.h"
#include "ui/modal_runner.h"

namespace morvane::ui {

DialogBoxes::DialogBoxes(QFileDialog& openDialog) : openDialog_(openDialog) {
    openDialog_.setAcceptMode(QFileDialog::AcceptOpen);
    // The typed name need not exist: a missing log shows when it is read.
    openDialog_.setFileMode(QFileDialog::AnyFile);
}

void DialogBoxes::messageBox(const std::string& text, const std::string& caption, unsigned flags) {
    ui::messageBox(text, caption, flags);
}

std::string DialogBoxes::chooseLogFile() {
    if (!fileName_.empty()) {
        const std::u16string name = cp936ToUtf16(fileName_);
        openDialog_.selectFile(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
    }
    if (runModal(openDialog_) == QDialog::Accepted) {
        const QStringList chosen = openDialog_.selectedFiles();
        if (!chosen.isEmpty() && !chosen.first().isEmpty()) fileName_ = utf16ToCp936(chosen.first().toStdU16String());
    }
    return fileName_;
}

}  // namespace morvane::ui
