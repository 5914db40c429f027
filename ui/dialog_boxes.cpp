#include "ui/dialog_boxes.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>

#include "ui/cp936_text.h"
#include "ui/message_boxes.h"
#include "ui/modal_runner.h"

namespace morvane::ui {
namespace {

// Enter in the name box accepts the dialog even while the name box's completion list is
// open. That list is a top-level popup of its own, not a child of the dialog, so it would
// stay mapped after the dialog hides, keep the pointer grabbed, and take the next click
// anywhere in the program only to close itself.
void closeCompletionLists(QFileDialog& dialog) {
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (completer->completionMode() == QCompleter::InlineCompletion) continue;
        if (QAbstractItemView* list = completer->popup(); list->isVisible()) list->hide();
    }
}

}  // namespace

DialogBoxes::DialogBoxes(QFileDialog& openDialog) : openDialog_(openDialog) {
    openDialog_.setAcceptMode(QFileDialog::AcceptOpen);
    // The typed name need not exist: a missing log shows when it is read.
    openDialog_.setFileMode(QFileDialog::AnyFile);
    QObject::connect(&openDialog_, &QDialog::finished, &openDialog_, [this] { closeCompletionLists(openDialog_); });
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
