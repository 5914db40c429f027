/*
 * Runs the save dialog, has the chosen path checked and then has the bytes written. The folder of
 * an accepted path is remembered together with its log and shapes the next proposal. Cancel, an
 * empty choice or a refusal returns early and leaves that memory unchanged.
 */
#include "ui/save_as_dialog.h"

#include <QFile>
#include <QFileDialog>

#include "core/paths.h"
#include "core/survey/save_as.h"
#include "core/texts.h"
#include "ui/modal_runner.h"
#include "ui/window_texts.h"

namespace morvane::ui {
namespace {

// Paths are the file system's own bytes, in both directions.
QString decode(const std::string& nativePath) { return QFile::decodeName(QByteArray::fromStdString(nativePath)); }

}  // namespace

void SaveAsDialog::run(const Survey& survey, std::string_view bytes, Boxes& boxes) {
    // The remembered folder counts only while its log is still the chosen one; after a change of
    // log an empty folder is passed.
    const std::string proposed = proposedSaveAsPath(survey, survey.LogFileName == folderLog_ ? folder_ : std::string());
    QFileDialog dialog(&parent_, MainWindowTexts::tr("另存为"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(decode(extractFilePath(proposed)));
    dialog.selectFile(decode(proposed));
    if (runModal(dialog) != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return;
    const std::string path = QFile::encodeName(chosen.first()).toStdString();
    if (const auto refusal = saveAsRefusal(survey, path)) {
        boxes.messageBox(*refusal, texts::hintCaption(), MB_OK);
        return;
    }
    // Stored before the write, so the folder stays remembered even if saving throws.
    folder_ = extractFilePath(path);
    folderLog_ = survey.LogFileName;
    saveWorkingTextAs(path, bytes, boxes);
}

}  // namespace morvane::ui
