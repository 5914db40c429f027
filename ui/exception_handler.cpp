#include "ui/exception_handler.h"

#include <QCoreApplication>

#include "core/boxes.h"
#include "core/failures.h"
#include "core/platform/codec.h"
#include "ui/message_boxes.h"

namespace morvane::ui {

void showException(const std::string& message) {
    const std::u16string title = QCoreApplication::applicationName().toStdU16String();
    messageBox(errorBoxText(message), utf16ToCp936(title), MB_OK | MB_ICONERROR);
}

void handleException(std::exception_ptr e) {
    // Called from runGuarded, which promises not to throw: a failure while showing the
    // error box itself has nowhere further to go.
    try {
        try {
            std::rethrow_exception(e);
        } catch (const Failure& f) {
            showException(f.message());
        } catch (const std::exception& x) {
            showException(x.what());
        } catch (...) {
            showException(std::string());
        }
    } catch (...) {
    }
}

}  // namespace morvane::ui
