#pragma once
// The contexts under which the window's own texts are translated, one per window; the
// translators' file (ui/translations/morvane_en.ts) groups them so. The source texts are the
// Chinese ones, shown as written when Chinese is chosen:
//     MainWindowTexts::tr("存盘")
// Each context is named as its struct, so that lupdate and the program agree on it. The
// window classes do not declare Q_OBJECT: a bare tr() in them would be QWidget's.
#include <QCoreApplication>

namespace morvane::ui {

struct MainWindowTexts {
    Q_DECLARE_TR_FUNCTIONS(MainWindowTexts)
};
struct SetupTexts {
    Q_DECLARE_TR_FUNCTIONS(SetupTexts)
};
struct AboutTexts {
    Q_DECLARE_TR_FUNCTIONS(AboutTexts)
};
struct FlightCheckTexts {
    Q_DECLARE_TR_FUNCTIONS(FlightCheckTexts)
};
struct ExportTexts {
    Q_DECLARE_TR_FUNCTIONS(ExportTexts)
};
struct GeotagTexts {
    Q_DECLARE_TR_FUNCTIONS(GeotagTexts)
};

}  // namespace morvane::ui
