#include "ui/message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>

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

// The icon group of the Windows flags (MB_ICONHAND 0x10 and its three siblings).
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
    runModal(box);
}

void showException(const std::string& message, const std::string& file) {
    messageBox(errorBoxText(message, file), toCp936(QCoreApplication::applicationName()), MB_OK | MB_ICONERROR);
}

void handleException(std::exception_ptr e) {
    // Called from runGuarded, which promises not to throw: a failure while showing the
    // error box itself has nowhere further to go.
    try {
        try {
            std::rethrow_exception(e);
        } catch (const Failure& f) {
            showException(f.message(), f.file());
        } catch (const std::exception& x) {
            showException(x.what());
        } catch (...) {
            showException(std::string());
        }
    } catch (...) {
    }
}

}  // namespace morvane::ui
