#include "ui/dialog_boxes.h"

#include <QFile>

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
    if (!fileName_.empty()) openDialog_.selectFile(QFile::decodeName(QByteArray::fromStdString(fileName_)));
    if (runModal(openDialog_) == QDialog::Accepted) {
        const QStringList chosen = openDialog_.selectedFiles();
        // The file system's own bytes for the name, whatever characters it holds.
        if (!chosen.isEmpty() && !chosen.first().isEmpty()) fileName_ = QFile::encodeName(chosen.first()).toStdString();
    }
    return fileName_;
}

}  // namespace morvane::ui
