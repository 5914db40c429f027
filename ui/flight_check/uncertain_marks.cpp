/*
 * Rests each answer on one test, a matched row whose photo is flagged uncertain: the trigger
 * lookup and the hover texts go through isUncertain.
 */
#include "ui/flight_check/uncertain_marks.h"

#include "core/check/report_text.h"
#include "core/language.h"
#include "ui/flight_check/check_texts.h"

namespace morvane::ui {

bool isUncertain(const check::FlightReport& report, const FlightRow& row) {
    // matched() goes first, so that photos is not indexed for a row without a pair.
    return row.matched() && report.photos[static_cast<size_t>(row.photo)].uncertain();
}

bool triggerUncertain(const check::FlightReport& report, int trigger) {
    // trigger must be a valid index into triggers.
    return isUncertain(report, {trigger, report.triggers[static_cast<size_t>(trigger)].photo});
}

QString uncertainText(const check::FlightReport& report, const FlightRow& row) {
    if (!isUncertain(report, row)) return {};
    const Language l = shownLanguage();
    const check::PhotoRow& p = report.photos[static_cast<size_t>(row.photo)];
    return fromUtf8(check::say(check::Text::UncertainPairs, l)) + QLatin1Char('\n') +
           fromUtf8(check::uncertainPairText(report, p, l)).trimmed();
}

QString hoverText(const check::FlightReport& report, const FlightRow& row) {
    const QString uncertain = uncertainText(report, row);
    // Empty means a sure or unmatched row, whose hover then gets no trailing line break.
    return uncertain.isEmpty() ? rowText(report, row) : rowText(report, row) + QLatin1Char('\n') + uncertain;
}

}  // namespace morvane::ui
