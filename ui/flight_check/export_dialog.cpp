/*
 * Asks how and where to export a flight check, and writes the finished bytes to the chosen file.
 * askExport runs ExportDialog for the options and then a save dialog, whose suggested name depends
 * on the format just chosen; nothing is written while asking. In the dialog, updateFields keeps
 * the fields consistent with each other, and options() relies on that state when it reads them.
 * writeExportFile is a separate step that takes bytes already laid out and reports failure by
 * throwing.
 */
#include "ui/flight_check/export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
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

namespace {

// Kept as the item data of System, so the choice does not depend on the order or the wording of
// the entries.
enum SystemChoice { Wgs84Degrees, FlightUtm, OtherEpsg };

}  // namespace

ExportDialog::ExportDialog(QWidget* parent, const QString& accuracySource) : QDialog(parent), accuracySource_(accuracySource) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(ExportTexts::tr("导出"));
    Format = new QComboBox(this);
    Format->setObjectName(QStringLiteral("Format"));
    // The entries come from the core's table, so a layout added there appears here too; the format
    // itself travels as the item data and is cast back in updateFields and options().
    for (const check::ExportLayout& l : check::kExportLayouts)
        Format->addItem(fromUtf8(std::string(l.caption)), static_cast<int>(l.format));
    Altitude = new QComboBox(this);
    Altitude->setObjectName(QStringLiteral("Altitude"));
    for (const check::AltitudeChoice& a : check::kAltitudeChoices)
        Altitude->addItem(fromUtf8(std::string(a.column)), static_cast<int>(a.altitude));
    Height = new QComboBox(this);
    Height->setObjectName(QStringLiteral("Height"));
    Height->addItem(heightCaption(check::HeightDatum::Msl), static_cast<int>(check::HeightDatum::Msl));
    Height->addItem(heightCaption(check::HeightDatum::Ellipsoid), static_cast<int>(check::HeightDatum::Ellipsoid));
    System = new QComboBox(this);
    System->setObjectName(QStringLiteral("System"));
    System->addItem(ExportTexts::tr("WGS 84 经纬度 (EPSG:4326)"), Wgs84Degrees);
    System->addItem(ExportTexts::tr("飞行区域的 UTM 带 (WGS 84)"), FlightUtm);
    System->addItem(ExportTexts::tr("其他 EPSG 代码"), OtherEpsg);
    Epsg = new QLineEdit(this);
    Epsg->setObjectName(QStringLiteral("Epsg"));
    Epsg->setPlaceholderText(ExportTexts::tr("例如 32647"));
    // Ten digits at most and nothing else. An empty field is still possible while typing, which is
    // why updateFields holds back OK; whether the code exists is not checked here.
    Epsg->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), Epsg));
    Angles = new QCheckBox(ExportTexts::tr("含姿态角 (飞机的姿态，不是相机的)"), this);
    Angles->setObjectName(QStringLiteral("Angles"));
    Accuracy = new QLabel(this);
    Accuracy->setObjectName(QStringLiteral("Accuracy"));
    Accuracy->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(ExportTexts::tr("格式"), Format);
    form->addRow(ExportTexts::tr("高度"), Altitude);
    form->addRow(ExportTexts::tr("高程基准"), Height);
    form->addRow(ExportTexts::tr("坐标系"), System);
    form->addRow(ExportTexts::tr("EPSG 代码"), Epsg);
    form->addRow(QString(), Angles);
    form->addRow(ExportTexts::tr("精度"), Accuracy);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Connected only now because adding the first item to an empty combo box already changes its
    // index, and updateFields needs ok_ and Accuracy to exist. Height is left out, as no other
    // field depends on it.
    for (QComboBox* c : {Format, Altitude, System})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { updateFields(); });
    connect(Angles, &QCheckBox::toggled, this, [this] { updateFields(); });
    connect(Epsg, &QLineEdit::textChanged, this, [this] { updateFields(); });
    // No signal has reached updateFields yet, so this call sets the first state: Epsg, for one,
    // starts disabled because WGS 84 degrees is selected.
    updateFields();
}

void ExportDialog::updateFields() {
    // RelAlt is relative to home: no datum to convert from.
    const bool relative = static_cast<check::AltitudeColumn>(Altitude->currentData().toInt()) == check::AltitudeColumn::RelAlt;
    Height->setEnabled(!relative);
    const bool other = System->currentData().toInt() == OtherEpsg;
    Epsg->setEnabled(other);
    // Only the EPSG choice can block OK: with it selected, an empty code disables the button and
    // 32647 enables it.
    ok_->setEnabled(!other || !Epsg->text().isEmpty());
    QString accuracy = accuracySource_.isEmpty() ? ExportTexts::tr("无") : accuracySource_;
    if (static_cast<check::ExportFormat>(Format->currentData().toInt()) == check::ExportFormat::Pix4d && !Angles->isChecked())
        accuracy += ExportTexts::tr("；Pix4D 文件只在含姿态角时写入精度");
    Accuracy->setText(accuracy);
}

check::ExportOptions ExportDialog::options() const {
    check::ExportOptions o;
    o.format = static_cast<check::ExportFormat>(Format->currentData().toInt());
    o.altitude = static_cast<check::AltitudeColumn>(Altitude->currentData().toInt());
    o.withAngles = Angles->isChecked();
    // A disabled Height still holds its last selection, so that must not leak out: ellipsoid
    // chosen first and RelAlt afterwards gives Msl.
    o.height = Height->isEnabled() ? static_cast<check::HeightDatum>(Height->currentData().toInt()) : check::HeightDatum::Msl;
    switch (System->currentData().toInt()) {
    // Passed on as a word, since no zone is worked out here; a typed 32647 becomes EPSG:32647 in
    // the next case.
    case FlightUtm: o.crs = "utm"; break;
    case OtherEpsg: o.crs = "EPSG:" + Epsg->text().toStdString(); break;
    default: o.crs = "EPSG:4326"; break;
    }
    return o;
}

// Says where the accuracies come from and, for the log and the events, how many matched photos
// have one: matchedWith 118 of matched 120 reads 118/120. Without a source, logSamples tells a log
// that has no accuracy at all from one whose samples lie too far from the triggers.
QString accuracyCaption(const check::TriggerAccuracies& a) {
    switch (a.source) {
    case check::AccuracySource::Given:
        return ExportTexts::tr("给定：水平 %1 米，垂直 %2 米")
            .arg(QString::fromStdString(check::metresText(a.given.horizontal)),
                 QString::fromStdString(check::metresText(a.given.vertical)));
    case check::AccuracySource::Log:
        return ExportTexts::tr("日志的 GPA 消息 (HAcc, VAcc)：%1/%2 张照片").arg(a.matchedWith).arg(a.matched);
    case check::AccuracySource::Events:
        return ExportTexts::tr("PPK 事件的 sdn、sde、sdu：%1/%2 张照片").arg(a.matchedWith).arg(a.matched);
    case check::AccuracySource::None: break;
    }
    return a.logSamples == 0 ? ExportTexts::tr("无 (日志里没有 GPA 精度)") : ExportTexts::tr("无 (触发点附近没有 GPA 消息)");
}

QString heightCaption(check::HeightDatum datum) {
    switch (datum) {
    case check::HeightDatum::Ellipsoid: return ExportTexts::tr("椭球高 (WGS 84)");
    case check::HeightDatum::Home: return ExportTexts::tr("相对起飞点");
    // Msl leaves the switch for the return below, which also covers a value outside the enum, so
    // each path returns a caption.
    case check::HeightDatum::Msl: break;
    }
    return ExportTexts::tr("海拔 (EGM96)");
}

QString defaultExportName(check::ExportFormat format) { return fromUtf8(std::string(check::exportLayout(format).fileName)); }

// Cancelling either dialog gives nullopt, and cancelling the second also drops the options chosen
// in the first.
std::optional<ExportChoice> askExport(QWidget* parent, const QString& folder, const QString& accuracySource) {
    ExportDialog options(parent, accuracySource);
    if (runModal(options) != QDialog::Accepted) return std::nullopt;
    ExportChoice choice{options.options(), {}};

    QFileDialog files(parent, ExportTexts::tr("导出"), folder);
    files.setObjectName(QStringLiteral("ExportFileDialog"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type the name of a file that does not exist yet.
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
    // The refusal is asked for before replaceFile runs, so a refused path is left untouched. It
    // gets the same native name that is written to.
    if (const auto refusal = outputRefusal(survey, native, photoFolder)) throw Failure(*refusal);
    // A normal return means that the bytes were written; a failure to create the file and a
    // failure to write it throw different types, and only the first carries the path.
    switch (replaceFile(native, bytes, SaveTarget::Chosen)) {
    case WriteFailure::Create: throw EFCreateError(pathText(native));
    case WriteFailure::Write: throw EWriteError();
    case WriteFailure::None: break;
    }
}

}  // namespace morvane::ui
