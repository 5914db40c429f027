/*
 * Provides the dialogs and texts around writing positions into photos. GeotagModeDialog chooses
 * between copies and in place, askCopiesFolder asks where the copies go, GeotagPreview shows a dry
 * run's plan and asks for consent, and the two summaries tell what a run or an undo did. In the
 * preview and geotagSummary an empty folder means in place. outcomeLines formats the photo lists
 * for the preview and both summaries.
 */
#include "ui/flight_check/geotag_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/check/report_text.h"
#include "ui/modal_runner.h"
#include "ui/window_texts.h"

namespace morvane::ui {
namespace {

// The core holds paths as bytes in the file system's encoding, which decodeName reads; encodeName
// in askCopiesFolder is its inverse.
QString native(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

// A cancel gives nullopt, not an empty string, because the geotag call takes an empty folder as in
// place.
std::optional<std::string> askCopiesFolder(QWidget* parent, const QString& folder) {
    QFileDialog files(parent, GeotagTexts::tr("写入照片: 副本的文件夹"), folder);
    files.setObjectName(QStringLiteral("GeotagFolderDialog"));
    files.setFileMode(QFileDialog::Directory);
    files.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog is made of widgets that code can find and drive, unlike the platform's.
    files.setOption(QFileDialog::DontUseNativeDialog);
    if (runModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(files.selectedFiles().front()).toStdString();
}

// One line per photo: position and UTC time when written is set, otherwise the reason. In a dry
// run written means that the photo would be written, so only the wording of a skip differs.
QString outcomeLines(const geotag::CopyRun& run, bool dryRun) {
    QString text;
    for (const geotag::PhotoOutcome& p : run.photos) {
        text += native(p.name);
        if (p.written)
            text += GeotagTexts::tr("  纬度 %1  经度 %2  高度 %3  %4 UTC")
                        .arg(QString::fromStdString(p.position.lat), QString::fromStdString(p.position.lng),
                             QString::fromStdString(p.position.alt), QString::fromStdString(check::timeText(p.position.utc)));
        else
            text += (dryRun ? GeotagTexts::tr("  跳过: ") : GeotagTexts::tr("  未写入: ")) + QString::fromStdString(p.reason);
        text += QLatin1Char('\n');
    }
    return text;
}

GeotagModeDialog::GeotagModeDialog(QWidget* parent, const QString& accuracySource) : QDialog(parent) {
    setObjectName(QStringLiteral("GeotagModeDialog"));
    setWindowTitle(GeotagTexts::tr("写入照片"));
    Copies = new QRadioButton(GeotagTexts::tr("写入副本(选择一个文件夹，原照片不变)"), this);
    Copies->setObjectName(QStringLiteral("Copies"));
    // Copies is the default. The two buttons share a parent, so Qt's auto-exclusive radio buttons
    // switch each other off.
    Copies->setChecked(true);
    InPlace = new QRadioButton(GeotagTexts::tr("就地写入照片本身(记录日志，可以撤销写入)"), this);
    InPlace->setObjectName(QStringLiteral("InPlace"));
    // EXIF's positions are always WGS 84 degrees above sea level; only the accuracy varies.
    Accuracy = new QLabel(GeotagTexts::tr("位置：WGS 84 经纬度，海拔 (EGM96)。水平精度 (GPSHPositioningError)：%1")
                              .arg(accuracySource.isEmpty() ? GeotagTexts::tr("无") : accuracySource),
                          this);
    Accuracy->setObjectName(QStringLiteral("Accuracy"));
    Accuracy->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(GeotagTexts::tr("继续…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(GeotagTexts::tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Copies);
    layout->addWidget(InPlace);
    layout->addWidget(Accuracy);
    layout->addWidget(buttons);
}

bool GeotagModeDialog::inPlace() const { return InPlace->isChecked(); }

GeotagPreview::GeotagPreview(const geotag::CopyRun& plan, const std::string& folder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GeotagPreview"));
    setWindowTitle(GeotagTexts::tr("写入照片"));
    resize(640, 420);
    // A plan of 12 photos with 10 to write skips 2.
    const int skipped = static_cast<int>(plan.photos.size()) - plan.written();
    Heading = new QLabel(folder.empty() ? GeotagTexts::tr("将把 %1 张照片的位置就地写入照片本身；跳过 %2 张。日志保存每张照片原来的 EXIF 段，撤销写入可以逐字节恢复。")
                                              .arg(plan.written())
                                              .arg(skipped)
                                        : GeotagTexts::tr("将把 %1 张照片的位置写入副本，放在 %2；跳过 %3 张。原照片只读不写。")
                                              .arg(plan.written())
                                              .arg(native(folder))
                                              .arg(skipped),
                         this);
    Heading->setObjectName(QStringLiteral("Heading"));
    Heading->setWordWrap(true);
    // Plain text keeps a folder name with angle brackets from being read as markup.
    Heading->setTextFormat(Qt::PlainText);
    List = new QPlainTextEdit(outcomeLines(plan, true), this);
    List->setObjectName(QStringLiteral("List"));
    List->setReadOnly(true);
    List->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(this);
    bt_Write = buttons->addButton(GeotagTexts::tr("写入"), QDialogButtonBox::AcceptRole);
    bt_Write->setObjectName(QStringLiteral("bt_Write"));
    // With nothing to write, only cancelling is left.
    bt_Write->setEnabled(plan.written() > 0);
    buttons->addButton(GeotagTexts::tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading);
    layout->addWidget(List, 1);
    layout->addWidget(buttons);
}

QString geotagSummary(const geotag::CopyRun& run, const std::string& folder) {
    // Counts each photo not written, including those that a cancel or a stop kept from being
    // reached, so it can exceed the list below.
    const int left = static_cast<int>(run.photos.size()) - run.written();
    QString text = folder.empty() ? GeotagTexts::tr("已就地写入 %1 张照片。").arg(run.written())
                                  : GeotagTexts::tr("已写入 %1 张照片的副本到 %2。").arg(run.written()).arg(native(folder));
    if (run.cancelled) text += QLatin1Char('\n') + GeotagTexts::tr("已取消: 写入的副本都是完整的。");
    if (!run.stopped.empty()) text += QLatin1Char('\n') + GeotagTexts::tr("已停止: ") + QString::fromStdString(run.stopped);
    if (left > 0) {
        text += QLatin1Char('\n') + GeotagTexts::tr("未写入 %1 张:").arg(left) + QLatin1Char('\n');
        // Photos left out only by a cancel or a stop are counted above but not listed. The match
        // is on the exact reason text, so a rewording in the core would put them in the list.
        geotag::CopyRun notWritten;
        for (const geotag::PhotoOutcome& p : run.photos)
            if (!p.written && p.reason != "not written: cancelled" && p.reason != "not written: the run stopped")
                notWritten.photos.push_back(p);
        // A box holds a screenful; the rest are counted.
        constexpr size_t kShown = 20;
        // With 27 photos, more is 7 and resize keeps the first 20; with 20 or fewer, more is 0.
        const size_t more = notWritten.photos.size() > kShown ? notWritten.photos.size() - kShown : 0;
        notWritten.photos.resize(notWritten.photos.size() - more);
        text += outcomeLines(notWritten, false);
        if (more > 0) text += GeotagTexts::tr("…另有 %1 张").arg(more) + QLatin1Char('\n');
    }
    // Takes off the newline that ends the list.
    return text.trimmed();
}

// Reads written as restored, as the undo call sets it, and lists each photo left alone with its
// reason, without the cap of geotagSummary.
QString undoSummary(const geotag::CopyRun& run) {
    const int left = static_cast<int>(run.photos.size()) - run.written();
    QString text = GeotagTexts::tr("已恢复 %1 张照片。").arg(run.written());
    if (left > 0) {
        text += QLatin1Char('\n') + GeotagTexts::tr("未动 %1 张(日志保留它们):").arg(left) + QLatin1Char('\n');
        geotag::CopyRun alone;
        for (const geotag::PhotoOutcome& p : run.photos)
            if (!p.written) alone.photos.push_back(p);
        text += outcomeLines(alone, false);
    }
    return text.trimmed();
}

}  // namespace morvane::ui
