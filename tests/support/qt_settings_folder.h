#pragma once
// Qt's own settings (the file dialogs write QtProject.conf when they close) in a folder of
// the test program's own, removed when the program ends. Qt takes the settings folder from
// XDG_CONFIG_HOME once, at its first use, and keeps it: a folder set per test would be gone
// by the time a later dialog writes there, which then makes it again and leaves it behind.
#include <QSettings>
#include <QTemporaryDir>

namespace morvane::testing {

class QtSettingsFolder {
public:
    QtSettingsFolder() {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, dir_.path());
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace morvane::testing
