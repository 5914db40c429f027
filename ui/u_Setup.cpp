#include "ui/u_Setup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include "core/field_flag_table.h"
#include "core/settings_store.h"
#include "ui/command_runner.h"
#include "ui/message_boxes.h"
#include "ui/sample_strip.h"

namespace {

// The left edges of CAM1 to CAM12, in creation and tab order: each box stands below
// segment n-1 of the strip, which lies at x = 40.
constexpr int kBoxLeft[12] = {48, 96, 192, 296, 344, 456, 552, 624, 688, 744, 808, 856};

constexpr int kBoxTop = 80;

// The flag number of a box named "CAM" followed by n; 0 for any other control.
int flagOf(const QObject* child) {
    const auto* box = qobject_cast<const QCheckBox*>(child);
    if (!box) return 0;
    const QString name = box->objectName();
    if (!name.startsWith(QLatin1String("CAM"))) return 0;
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    return ok && n >= 1 && n <= morvane::FieldFlags::kCount ? n : 0;
}

}  // namespace

Tf_setup::Tf_setup(morvane::Survey& survey, QWidget* parent)
    : FormWindow(QStringLiteral("参数设置"), QSize(922, 252), parent), survey_(survey) {
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(40, 48, morvane::ui::kStripWidth, morvane::ui::kStripHeight);
    Image1->setPixmap(QPixmap::fromImage(morvane::ui::drawSampleStrip()));

    for (const morvane::FieldFlagSetting& flag : morvane::kFieldFlags) {
        if (flag.box.empty()) continue;
        const int n = flag.number;
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(flag.box.data(), static_cast<qsizetype>(flag.box.size())));
        box->setGeometry(kBoxLeft[n - 1], kBoxTop, 25, 17);
        // The design state is the flag's default.
        box->setChecked(flag.defaultValue == 1);
        // The box stands below the value before the one it selects; say which one it is.
        box->setToolTip(QStringLiteral("字段 %1").arg(n));
    }

    BitBtn1 = new QPushButton(QStringLiteral("存盘"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(712, 160, 75, 25);
    BitBtn1->setAutoDefault(true);  // Enter presses it when it has the focus
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (w && w != windowHandle()) cameFromModalBox_ = w->modality() != Qt::NonModal;
    });
}

bool Tf_setup::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (!cameFromModalBox_) morvane::ui::runGuarded([this] { FormActivate(); });
        cameFromModalBox_ = false;
    }
    return FormWindow::event(e);
}

void Tf_setup::FormActivate() {
    for (QObject* child : children()) {
        const int n = flagOf(child);
        if (n == 0) continue;
        auto* box = static_cast<QCheckBox*>(child);
        if (survey_.CamSetV[n] == 1)
            box->setChecked(true);
        else if (survey_.CamSetV[n] == 0)
            box->setChecked(false);
    }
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
