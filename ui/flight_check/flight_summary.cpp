/*
 * Joins a report's counts, clock offset and verdict into one line, adding the other parts only
 * when they apply, and picks the line's colour.
 */
#include "ui/flight_check/flight_summary.h"

#include <QStringList>

#include "core/check/report_text.h"
#include "ui/flight_check/check_colours.h"
#include "ui/flight_check/check_texts.h"

namespace morvane::ui {

QString summaryText(const check::FlightReport& r) {
    QStringList parts;
    parts << FlightCheckTexts::tr("照片 %1").arg(r.photos.size()) << FlightCheckTexts::tr("触发 %1").arg(r.triggers.size())
          << FlightCheckTexts::tr("配对 %1").arg(r.matched) << FlightCheckTexts::tr("时钟偏差 %1").arg(offsetZoneText(r, r.offset));
    // Pairs that times cannot settle: listed in the report, never written.
    if (r.uncertain > 0) parts << FlightCheckTexts::tr("不确定 %1").arg(r.uncertain);
    if (r.driftPpm != 0) parts << FlightCheckTexts::tr("漂移 %1 ppm").arg(r.driftPpm, 0, 'f', 1);
    // Residuals are held in microseconds, so 412000 shows as 0.412; without a pair there is no
    // residual to show.
    if (r.matched > 0) parts << FlightCheckTexts::tr("最大残差 %1 s").arg(static_cast<double>(r.maxResidual.count()) / 1e6, 0, 'f', 3);
    if (r.untimedTriggers > 0) parts << FlightCheckTexts::tr("无GPS时间的触发 %1").arg(r.untimedTriggers);
    // A single camera goes unmentioned. With cameras 1 and 2 in the report and r.camera at 1, the
    // part reads 相机 1 (共 1, 2): %2 takes the list, not a count.
    if (r.cameras.size() > 1) {
        QStringList all;
        for (const int c : r.cameras) all << QString::number(c);
        parts << FlightCheckTexts::tr("相机 %1 (共 %2)").arg(r.camera).arg(all.join(QStringLiteral(", ")));
    }
    // The verdict in the window's language, like its labels.
    parts << fromUtf8(check::verdictOf(r, shownLanguage(), check::Reader::Window));
    return parts.join(QStringLiteral(" · "));
}

QColor summaryColour(const check::FlightReport& r) { return r.allMatched() ? colours::good() : colours::unmatched(); }

}  // namespace morvane::ui
