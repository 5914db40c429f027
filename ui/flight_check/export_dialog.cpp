#include "ui/flight_check/export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QVBoxLayout>

#include "core/check/export_layouts.h"
#include "core/failures.h"
#include "core/platform/codec.h"
#include "core/platform/file_writer.h"
#include "core/platform/native_path.h"
#include "core/survey/save_as.h"
#include "ui/flight_check/check_texts.h"
#include "ui/modal_runner.h"

namespace morvane::ui {

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("导出"));
    Format = new QComboBox(this);
    Format->setObjectName(QStringLiteral("Format"));
    for (const check::ExportLayout& l : check::kExportLayouts)
        Format->addItem(fromUtf8(std::string(l.caption)), static_cast<int>(l.format));
    Altitude = new QComboBox(this);
    Altitude->setObjectName(QStringLiteral("Altitude"));
    for (const check::AltitudeChoice& a : check::kAltitudeChoices)
        Altitude->addItem(fromUtf8(std::string(a.column)), static_cast<int>(a.altitude));
    Angles = new QCheckBox(QStringLiteral("含姿态角 (飞机的姿态，不是相机的)"), this);
    Angles->setObjectName(QStringLiteral("Angles"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("格式"), Format);
    form->addRow(QStringLiteral("高度"), Altitude);
    form->addRow(QString(), Angles);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

check::ExportOptions ExportDialog::options() const {
    check::ExportOptions o;
    o.format = static_cast<check::ExportFormat>(Format->currentData().toInt());
    o.altitude = static_cast<check::AltitudeColumn>(Altitude->currentData().toInt());
    o.withAngles = Angles->isChecked();
    return o;
}

QString defaultExportName(check::ExportFormat format) { return fromUtf8(std::string(check::exportLayout(format).fileName)); }

std::optional<ExportChoice> askExport(QWidget* parent, const QString& folder) {
    ExportDialog options(parent);
    if (runModal(options) != QDialog::Accepted) return std::nullopt;
    ExportChoice choice{options.options(), {}};

    QFileDialog files(parent, QStringLiteral("导出"), folder);
    files.setObjectName(QStringLiteral("ExportFileDialog"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.selectFile(defaultExportName(choice.options.format));
    if (runModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) return std::nullopt;
    choice.path = files.selectedFiles().front();
    return choice;
}

void writeExportFile(const Survey& survey, const std::string& photoFolder, const QString& path, std::string_view bytes) {
    // Files are created by the exact bytes of their name; an export the user names may also
    // be a FIFO or a device, written where it stands.
    const std::string native = QFile::encodeName(QDir::cleanPath(path)).toStdString();
    if (const auto refusal = outputRefusal(survey, native, photoFolder)) throw Failure(*refusal);
    switch (replaceFile(native, bytes, SaveTarget::Chosen)) {
    case WriteFailure::Create: throw EFCreateError(pathText(native));
    case WriteFailure::Write: throw EWriteError();
    case WriteFailure::None: break;
    }
}

}  // namespace morvane::ui
