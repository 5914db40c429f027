/*
 * Reads two environment variables and, when they ask for it, slows the steps or traces focus,
 * command state and shown windows to standard error. The two settings work independently. The
 * trace attaches to qApp, so the application object must exist before the call.
 */
#include "ui/test_hooks.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>

#include "core/step_pause.h"

namespace morvane::ui {
namespace {

class CommandTrace : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The change event arrives after the state has switched, so isEnabled() already gives the
        // new state.
        if (event->type() == QEvent::EnabledChange && watched->objectName() == QLatin1String("BT_Fast")) {
            std::fprintf(stderr, "%s\n", static_cast<QWidget*>(watched)->isEnabled() ? "idle" : "busy");
            std::fflush(stderr);
        }
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            const auto* window = static_cast<QWidget*>(watched);
            std::fprintf(stderr, "shown %s %s\n", qPrintable(window->objectName()), window->windowTitle().toUtf8().constData());
            std::fflush(stderr);
        }
        // The base filter returns false, so tracing does not hold back the event.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void installTestHooksFromEnvironment() {
    bool ok = false;
    const int pause = qEnvironmentVariableIntValue("MORVANE_STEP_PAUSE_MS", &ok);
    // An unset or non-numeric value leaves ok false; zero and negative values are ignored too.
    if (ok && pause > 0) setStepPause(std::chrono::milliseconds(pause));
    if (qEnvironmentVariableIntValue("MORVANE_TRACE") != 1) return;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        std::fprintf(stderr, "focus %s\n", now ? qPrintable(now->objectName()) : "-");
        std::fflush(stderr);
    });
    qApp->installEventFilter(new CommandTrace);
}

}  // namespace morvane::ui
