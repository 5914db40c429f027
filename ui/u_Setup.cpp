/*
 * Builds the settings dialog and keeps the flag boxes, the survey's flags and a preview of one
 * line in step. Activating the dialog copies the flags into the boxes, and saving copies the boxes
 * back; in between, ticking a box changes the preview alone. Apart from the save, these paths end
 * in refreshPreview, which asks the source for keyword and line, reads the boxes and redraws
 * cells, tooltips and note. Code that sets the boxes after construction raises settingBoxes_ first
 * and refreshes once at the end.
 */
#include "ui/u_Setup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindow>

#include <vector>

#include "core/columns_by_name.h"
#include "core/survey/field_flag_table.h"
#include "core/survey/format_in_force.h"
#include "core/platform/codec.h"
#include "core/survey/settings_store.h"
#include "ui/exception_handler.h"
#include "ui/command_runner.h"
#include "ui/message_boxes.h"
#include "ui/sample_strip.h"
#include "ui/window_texts.h"

using morvane::ui::SetupTexts;

namespace {

// The left edges of CAM1 to CAM12, in creation and tab order: each box stands below
// segment n-1 of the strip, which lies at x = 40.
constexpr int kBoxLeft[12] = {48, 96, 192, 296, 344, 456, 552, 624, 688, 744, 808, 856};

constexpr int kBoxTop = 80;
constexpr int kLastBox = 12;

// The flag number of a box named "CAM" followed by n; 0 for any other control.
int flagOf(const QObject* child) {
    const auto* box = qobject_cast<const QCheckBox*>(child);
    if (!box) return 0;
    const QString name = box->objectName();
    if (!name.startsWith(QLatin1String("CAM"))) return 0;
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    // Anything but a number from 1 to kCount after "CAM" gives 0, so callers can use a nonzero
    // result as an index into the flags.
    return ok && n >= 1 && n <= morvane::FieldFlags::kCount ? n : 0;
}

QString decode(std::string_view bytes) {
    const std::u16string u = morvane::cp936ToUtf16(bytes);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

QLabel* plainLabel(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);  // values are the log's bytes: never rich text
    return l;
}

}  // namespace

Tf_setup::Tf_setup(morvane::Survey& survey, QWidget* parent)
    : FormWindow(SetupTexts::tr("参数设置"), QSize(922, 252), parent), survey_(survey) {
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(40, 48, morvane::ui::kStripWidth, morvane::ui::kStripHeight);
    Image1->setPixmap(QPixmap::fromImage(morvane::ui::drawSampleStrip()));

    for (const morvane::FieldFlagSetting& flag : morvane::kFieldFlags) {
        if (flag.box.empty()) continue;
        const int n = flag.number;
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(flag.box.data(), static_cast<qsizetype>(flag.box.size())));
        // The left edge comes from the flag's number while flagOf reads the number from the name,
        // so the table's two entries must agree: flag 3 has to be named "CAM3" and lands at
        // kBoxLeft[2], which is 192.
        box->setGeometry(kBoxLeft[n - 1], kBoxTop, 25, 17);
        // The design state is the flag's default.
        box->setChecked(flag.defaultValue == 1);
        // The box stands below the value before the one it selects; say which one it is.
        box->setToolTip(SetupTexts::tr("字段 %1").arg(n));
        // Connected after setChecked above: a default tick would otherwise reach refreshPreview
        // while PreviewPanel, PreviewNote and bt_ByName are still null.
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!settingBoxes_) morvane::ui::runGuarded([this] { refreshPreview(); });
        });
    }

    BitBtn1 = new QPushButton(SetupTexts::tr("存盘"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(712, 160, 75, 25);
    BitBtn1->setAutoDefault(true);  // Enter presses it when it has the focus
    // No runGuarded here, since BitBtn1Click runs its work through runCommand.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    PreviewPanel = new QWidget(this);
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    PreviewPanel->setGeometry(40, 102, morvane::ui::kStripWidth, 34);
    auto* cells = new QHBoxLayout(PreviewPanel);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(8);
    PreviewNote = plainLabel(QString(), "PreviewNote", this);
    PreviewNote->setGeometry(40, 138, morvane::ui::kStripWidth, 17);

    // After the boxes and "存盘" in the tab order.
    bt_ByName = new QPushButton(SetupTexts::tr("按名称选位置姿态"), this);
    bt_ByName->setObjectName(QStringLiteral("bt_ByName"));
    bt_ByName->setGeometry(40, 160, 130, 25);
    bt_ByName->setAutoDefault(true);
    connect(bt_ByName, &QPushButton::clicked, this, [this] { morvane::ui::runGuarded([this] { bt_ByNameClick(); }); });

    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        // A null window (the focus left the application) and this dialog itself are skipped, so
        // the flag still describes the last other window when WindowActivate arrives.
        if (w && w != windowHandle()) cameFromModalBox_ = w->modality() != Qt::NonModal;
    });
    refreshPreview();
}

bool Tf_setup::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // Refreshing after a modal box would overwrite ticks not yet saved. The flag excuses one
        // activation: it is cleared below in either case, so the next one refreshes unless another
        // modal window came between.
        if (!cameFromModalBox_) morvane::ui::runGuarded([this] { FormActivate(); });
        cameFromModalBox_ = false;
    }
    return FormWindow::event(e);
}

void Tf_setup::FormActivate() {
    // Without this each changed box would rebuild the preview from a half-updated set.
    settingBoxes_ = true;
    for (QObject* child : children()) {
        const int n = flagOf(child);
        if (n == 0) continue;
        auto* box = static_cast<QCheckBox*>(child);
        // A flag that is neither 0 nor 1 leaves its box as it stands.
        if (survey_.CamSetV[n] == 1)
            box->setChecked(true);
        else if (survey_.CamSetV[n] == 0)
            box->setChecked(false);
    }
    settingBoxes_ = false;
    byNameNote_.clear();
    refreshPreview();
}

void Tf_setup::BitBtn1Click() {
    morvane::ui::runCommand([this] {
        for (QObject* child : children()) {
            const int n = flagOf(child);
            if (n == 0) continue;
            morvane::SaveCamSetV(survey_, n, static_cast<QCheckBox*>(child)->isChecked() ? 1 : 0);
        }
    });
}

void Tf_setup::setWorkingLineSource(WorkingLineSource source) {
    source_ = std::move(source);
    refreshPreview();
}

void Tf_setup::refreshPreview() {
    const WorkingLine working = source_ ? source_() : WorkingLine{};
    // The format may be null, and the tooltips and the button below allow for that.
    const morvane::MessageFormat* format = morvane::formatOfFirstLine(survey_, working.keyword);
    morvane::FieldFlags boxes;
    // Taken from the ticks on screen, not from CamSetV, so the preview shows unsaved choices.
    for (QObject* child : children())
        if (const int n = flagOf(child)) boxes[n] = static_cast<QCheckBox*>(child)->isChecked() ? 1 : 0;
    if (working.line)
        preview_ = morvane::makePosPreview(std::string_view(*working.line), boxes, format);
    else
        preview_ = morvane::makePosPreview(std::nullopt, boxes, format);
    showPreviewCells();

    const QString keyword = decode(working.keyword);
    for (QObject* child : children()) {
        const int n = flagOf(child);
        if (n == 0) continue;
        const std::string column = format ? morvane::columnOfField(*format, n) : std::string();
        // The number goes in before the column name, so a % sign in a name from the log isn't
        // taken for a placeholder.
        static_cast<QCheckBox*>(child)->setToolTip(column.empty() ? SetupTexts::tr("字段 %1").arg(n)
                                                                  : SetupTexts::tr("字段 %1: %2").arg(n).arg(decode(column)));
    }
    bt_ByName->setEnabled(format != nullptr);
    bt_ByName->setToolTip(format ? SetupTexts::tr("按日志的 FMT 行勾选 Lat, Lng, Alt, Roll, Pitch, Yaw 所在字段的框"
                                                  "（R, P, Y 算作 Roll, Pitch, Yaw），其他框不勾选")
                                 : SetupTexts::tr("日志中没有 %1 的 FMT 行，不知道哪一列是哪个值").arg(keyword));

    QString note = preview_.fromSample ? SetupTexts::tr("预览：样例行（工作文本中没有以 %1 开头的行）。").arg(keyword)
                                       : SetupTexts::tr("预览：工作文本中第一个以 %1 开头的行。").arg(keyword);
    if (!byNameNote_.empty()) note += QLatin1Char(' ') + decode(byNameNote_);
    PreviewNote->setText(note);
    PreviewNote->setToolTip(note);  // a long note runs past the dialog's edge
}

void Tf_setup::showPreviewCells() {
    auto* cells = static_cast<QHBoxLayout*>(PreviewPanel->layout());
    // takeAt hands over the item, so both it and its widget are deleted here; the labels go with
    // their cell. The final stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = cells->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const morvane::PreviewValue& v : preview_.values) {
        auto* cell = new QWidget(PreviewPanel);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(plainLabel(decode(v.name), "PreviewName", cell));
        column->addWidget(plainLabel(decode(v.text), "PreviewValue", cell));
        cell->setToolTip(SetupTexts::tr("字段 %1").arg(v.field));
        cells->addWidget(cell);
    }
    cells->addStretch(1);
    PreviewPanel->setToolTip(decode(preview_.line));
}

void Tf_setup::bt_ByNameClick() {
    // Asked again rather than remembered, as the keyword may have changed since the button was
    // last enabled; hence the null check too.
    const WorkingLine working = source_ ? source_() : WorkingLine{};
    const morvane::MessageFormat* format = morvane::formatOfFirstLine(survey_, working.keyword);
    if (!format) return;
    const std::vector<std::string> names(morvane::kPositionAttitudeColumns.begin(),
                                         morvane::kPositionAttitudeColumns.end());
    const morvane::ColumnChoice choice = morvane::chooseColumns(*format, names, kLastBox);
    const morvane::FieldFlags flags = morvane::flagsOf(choice);
    // The ticks are set as a group, with one preview at the end. CamSetV is left alone until the
    // save.
    settingBoxes_ = true;
    for (QObject* child : children())
        if (const int n = flagOf(child)) static_cast<QCheckBox*>(child)->setChecked(flags[n] == 1);
    settingBoxes_ = false;
    // Set before refreshPreview, which appends it to the note.
    byNameNote_ = morvane::columnChoiceNote(choice);
    refreshPreview();
}
