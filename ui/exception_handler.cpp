#include "ui/exception_handler.h"

#include <QCoreApplication>

#include <new>

#include "core/boxes.h"
#include "core/error_texts.h"
#include "core/failures.h"
#include "ui/cp936_text.h"
#include "ui/message_boxes.h"

namespace morvane::ui {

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
        } catch (const std::bad_alloc&) {
            showException(std::string(kOutOfMemory));
        } catch (const std::exception& x) {
            showException(x.what());
        } catch (...) {
            showException(std::string());
        }
    } catch (...) {
    }
}

}  // namespace morvane::ui
