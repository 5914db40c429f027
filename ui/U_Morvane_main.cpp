#include "ui/U_Morvane_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QStyle>

#include <exception>

#include "core/commands.h"
#include "core/fast_read.h"
#include "core/paths.h"
#include "core/platform/codec.h"
#include "core/settings_store.h"
#include "ui/U_About.h"
#include "ui/form_window.h"
#include "ui/message_boxes.h"
#include "ui/pictures.h"
#include "ui/u_Setup.h"

namespace {

constexpr int kPanelHeight = 41;
constexpr int kStatusHeight = 19;
// The design frame is 4 px on each side; the resize rule counts the outer width.
constexpr int kFrameWidth = 8;

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, QRect geometry, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setToolTip(hint);
    // Enter and Space press the button that has the focus; none is the default button.
    b->setAutoDefault(true);
    b->setDefault(false);
    return b;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QImage& picture, QPoint place, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(QRect(place, QSize(28, 28)));
    b->setToolTip(hint);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIcon(QIcon(morvane::ui::buttonGlyph(picture)));
    b->setIconSize(picture.size());
    return b;
}

}  // namespace

QString mainWindowCaption() { return QStringLiteral("【Morvane】无人机照片POS数据处理 V1.2"); }

TF_log_Main::TF_log_Main(morvane::Survey& survey, std::string programFile, QWidget* parent)
    : QWidget(parent), survey_(survey), programFile_(std::move(programFile)) {
    setObjectName(QStringLiteral("F_log_Main"));
    setWindowTitle(mainWindowCaption());
    setWindowIcon(QIcon(QPixmap::fromImage(morvane::ui::drawProgramIcon())));
    setFont(morvane::ui::formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(818, 566);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, 818, kPanelHeight);

    // Created first, so that the command buttons are drawn above them in a narrow window.
    sbtSetup = pictureButton(Panel1, "sbtSetup", morvane::ui::drawGearPicture(), {752, 8},
                             QStringLiteral("系统处理参数设置(保存在P_Morvane.INI文件内)"));
    spBtAbout = pictureButton(Panel1, "spBtAbout", morvane::ui::drawInfoPicture(), {784, 8}, QStringLiteral("关于本系统"));

    BT_Fast = pushButton(Panel1, "BT_Fast", QStringLiteral("快速读取"), {80, 8, 76, 25},
                         QStringLiteral("快速读取以右边输入框内容为关键词的内容行"));
    Edit1 = new QLineEdit(QStringLiteral("CAM"), Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(163, 8, 73, 21);
    Button1 = pushButton(Panel1, "Button1", QStringLiteral("提取POS"), {272, 8, 65, 25},
                         QStringLiteral("按照参数设置的要求提取数据项(可在右侧设置按钮改变)"));
    bt_CreatPos = pushButton(Panel1, "bt_CreatPos", QStringLiteral("加照片"), {352, 8, 67, 25},
                             QStringLiteral("如下所显示的POS数据和该目录下的照片进行一一对应(请确保POS点数量和照片数量一致)"));
    Button3 = pushButton(Panel1, "Button3", QStringLiteral("存盘"), {552, 8, 41, 25}, QStringLiteral("当前显示内容以文本文件格式存盘"));
    BitBtn1 = pushButton(Panel1, "BitBtn1", QStringLiteral("数据提取"), {656, 8, 75, 25}, {});
    BitBtn1->hide();

    // On the window itself, over the panel and drawn above it.
    Button2 = pushButton(this, "Button2", QStringLiteral("日志文件"), {8, 8, 65, 25},
                         QStringLiteral("选择日志文件,日志文件和图片文件在同一个目录下"));
    bt_readCam = pushButton(this, "bt_readCam", QStringLiteral("读取CAM"), {608, 8, 65, 25}, {});
    bt_readCam->hide();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);

    StatusBar1 = new morvane::ui::PanelStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));

    screen_ = std::make_unique<morvane::ui::MemoScreen>(*Memo1, *StatusBar1);
    boxes_ = std::make_unique<morvane::ui::DialogBoxes>(*OpenDialog1);
    layOut();

    setTabOrder(Memo1, Button2);
    setTabOrder(Button2, BT_Fast);
    setTabOrder(BT_Fast, Edit1);
    setTabOrder(Edit1, bt_CreatPos);
    setTabOrder(bt_CreatPos, Button1);
    setTabOrder(Button1, Button3);
    Memo1->setFocus();

    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BT_Fast, &QPushButton::clicked, this, [this] { BT_FastClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(bt_CreatPos, &QPushButton::clicked, this, [this] { bt_CreatPosClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(sbtSetup, &QToolButton::clicked, this, [this] { sbtSetupClick(); });
    connect(spBtAbout, &QToolButton::clicked, this, [this] { spBtAboutClick(); });

    morvane::ui::runGuarded([this] { FormCreate(); });
}

TF_log_Main::~TF_log_Main() = default;

void TF_log_Main::FormCreate() {
    survey_.LogFileName.clear();
    survey_.ExeDir = morvane::extractFileDir(programFile_);
    morvane::LoadCamSetV(survey_);
}

void TF_log_Main::layOut() {
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, kPanelHeight);
    Memo1->setGeometry(0, kPanelHeight, w, std::max(0, h - kPanelHeight - kStatusHeight));
    StatusBar1->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
}

void TF_log_Main::FormResize() {
    const int outerWidth = width() + kFrameWidth;
    sbtSetup->move(outerWidth - 76, sbtSetup->y());
    spBtAbout->move(outerWidth - 43, spBtAbout->y());
}

template <class Command>
void TF_log_Main::runCommand(Command&& command) {
    // What a failed command left is on screen before its error box opens.
    std::exception_ptr failure;
    morvane::ui::runGuarded([&] {
        screen_->takeUserEdit();
        try {
            command();
        } catch (...) {
            failure = std::current_exception();
        }
        screen_->present();
    });
    if (failure) morvane::ui::handleException(failure);
}

void TF_log_Main::Button2Click() {
    runCommand([this] { morvane::Button2Click(survey_, *screen_, *boxes_); });
}

void TF_log_Main::BT_FastClick() {
    const std::string keyword = morvane::utf16ToCp936(Edit1->text().toStdU16String());
    runCommand([&] { morvane::BT_FastClick(survey_, *screen_, keyword); });
    morvane::ui::runGuarded([this] { morvane::tellReadDamage(survey_, *boxes_); });
}

void TF_log_Main::Button1Click() {
    runCommand([this] { morvane::Button1Click(survey_, *screen_); });
}

void TF_log_Main::bt_CreatPosClick() {
    runCommand([this] { morvane::bt_CreatPosClick(survey_, *screen_); });
}

void TF_log_Main::Button3Click() {
    runCommand([this] { morvane::Button3Click(survey_, *screen_, *boxes_); });
}

void TF_log_Main::sbtSetupClick() {
    morvane::ui::runGuarded([this] {
        if (setupDialog_) setupDialog_->showAndActivate();
    });
}

void TF_log_Main::spBtAboutClick() {
    morvane::ui::runGuarded([this] {
        if (aboutBox_) aboutBox_->showAndActivate();
    });
}

void TF_log_Main::setVisible(bool visible) {
    if (visible && !placed_) {
        // The first showing: centred on the screen, never left of or above its corner.
        placed_ = true;
        if (QScreen* s = screen()) {
            const QRect avail = s->availableGeometry();
            const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size() + QSize(kFrameWidth, 34), avail);
            move(std::max(outer.left(), avail.left()), std::max(outer.top(), avail.top()));
        }
    }
    QWidget::setVisible(visible);
}

void TF_log_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    morvane::ui::runGuarded([this] {
        layOut();
        FormResize();
    });
}

void TF_log_Main::closeEvent(QCloseEvent* event) {
    // The main window's close ends the program, whichever other windows are open.
    QWidget::closeEvent(event);
    if (event->isAccepted()) QCoreApplication::quit();
}
