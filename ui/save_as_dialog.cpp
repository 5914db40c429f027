#include "ui/save_as_dialog.h"

#include <QFileDialog>

#include "core/paths.h"
#include "core/platform/codec.h"
#include "core/save_as.h"
#include "core/texts.h"
#include "ui/modal_runner.h"

namespace morvane::ui {
namespace {

QString decode(std::string_view bytes) {
    const std::u16string u = cp936ToUtf16(bytes);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

}  // namespace

void SaveAsDialog::run(const Survey& survey, std::string_view bytes, Boxes& boxes) {
    const std::string proposed = proposedSaveAsPath(survey, folder_);
    QFileDialog dialog(&parent_, QStringLiteral("另存为"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(decode(extractFilePath(proposed)));
    dialog.selectFile(decode(proposed));
    if (runModal(dialog) != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return;
    const std::string path = utf16ToCp936(chosen.first().toStdU16String());
    if (const auto refusal = saveAsRefusal(survey, path)) {
        boxes.messageBox(*refusal, texts::hintCaption(), MB_OK);
        return;
    }
    folder_ = extractFilePath(path);
    saveWorkingTextAs(path, bytes, boxes);
}

}  // namespace morvane::ui
