#include "ui/U_About.h"

#include <QEvent>

#include "ui/exception_handler.h"
#include "ui/window_texts.h"

using morvane::ui::AboutTexts;

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    QFont font;
    font.setFamilies({QStringLiteral("System"), QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();  // each label takes the size of its text
    return label;
}

}  // namespace

TF_About::TF_About(QWidget* parent) : FormWindow(QStringLiteral("About"), QSize(301, 186), parent) {
    Label1 = makeLabel(this, "Label1", QStringLiteral("Morvane"), 24, 24);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Ver 1.2"), 24, 56);
    Label3 = makeLabel(this, "Label3", QStringLiteral("2017.5"), 144, 56);
    Label4 = makeLabel(this, "Label4", AboutTexts::tr("联系: Morvane 开发组"), 24, 88);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(200, 136, 75, 25);
    Button1->setAutoDefault(true);  // Enter presses it, as Space does; Esc presses nothing
    connect(Button1, &QPushButton::clicked, this, [this] { morvane::ui::runGuarded([this] { Button1Click(); }); });
    setFocusProxy(Button1);
}

void TF_About::Button1Click() { close(); }

bool TF_About::event(QEvent* e) {
    // The only control that can take the focus has it whenever the box is active.
    if (e->type() == QEvent::WindowActivate) Button1->setFocus(Qt::ActiveWindowFocusReason);
    return FormWindow::event(e);
}
