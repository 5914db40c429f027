/*
 * Turns the core's times, offsets and report rows into the Qt strings that the window's views
 * show. The figures are formatted by the core as UTF-8 and pass through fromUtf8; only the words
 * around them are translated here.
 */
#include "ui/flight_check/check_texts.h"

#include <QStringList>

#include "core/check/clock_zone.h"
#include "core/check/report_text.h"

namespace morvane::ui {

QString timeText(check::UtcTime t) { return fromUtf8(check::timeText(t)); }

QString offsetText(check::Micros offset) {
    const check::Micros shown = check::shownOffset(offset);
    return fromUtf8(check::clockText(shown) + " (" + check::secondsText(shown) + ")");
}

QString offsetZoneText(const check::FlightReport& report, check::Micros offset) {
    // The zone is worked out from the offset as given, while both figures in brackets use the one
    // rounded value, so they agree to the last digit.
    const check::Micros shown = check::shownOffset(offset);
    return fromUtf8(check::clockZoneText(check::clockZone(report, offset)) + " (" + check::clockText(shown) + ", " +
                    check::secondsText(shown) + ")");
}

QString triggerLineText(int64_t line) { return FlightCheckTexts::tr("第%1行").arg(line); }

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString rowText(const check::FlightReport& report, const FlightRow& row) {
    QStringList lines;
    // A negative index means that side of the row is missing; its placeholder keeps the text at
    // two lines.
    lines << (row.photo >= 0 ? fromUtf8(report.photos[static_cast<size_t>(row.photo)].name) : FlightCheckTexts::tr("(无照片)"));
    if (row.trigger >= 0) {
        const auto& t = report.triggers[static_cast<size_t>(row.trigger)];
        lines << QStringLiteral("%1  %2").arg(triggerLineText(t.line), timeText(t.utc));
    } else {
        lines << FlightCheckTexts::tr("(无触发)");
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace morvane::ui
