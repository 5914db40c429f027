#include "ui/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/boxes.h"
#include "ui/cp936_text.h"
#include "ui/modal_runner.h"

namespace morvane::ui {
namespace {

// The box text as the user reads it: CR LF, a lone CR and a lone LF each end a line.
QString displayText(const std::string& bytes) {
    QString s = fromCp936(bytes);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The icon that the flags' icon group (0x10 to 0x40) chooses.
QMessageBox::Icon iconOf(unsigned flags) {
    switch (flags & 0xF0) {
        case 0x10: return QMessageBox::Critical;
        case 0x20: return QMessageBox::Question;
        case 0x30: return QMessageBox::Warning;
        case 0x40: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

void messageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Every box of the program has the single OK button; no caller asks for more.
    QMessageBox box(iconOf(flags), fromCp936(caption), displayText(text), QMessageBox::Ok);
    // A message may hold "<" (a path, a log line): never read it as rich text.
    box.setTextFormat(Qt::PlainText);
    // "OK" in either language, as the boxes of the system name it (Qt's Chinese would say 确定).
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    runModal(box);
}

}  // namespace morvane::ui
