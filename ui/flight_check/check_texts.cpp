#include "ui/flight_check/check_texts.h"

#include <QStringList>

#include <chrono>
#include <cstdlib>

namespace morvane::ui {

QString timeText(check::UtcTime t) {
    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<check::Micros> hms{t - day};
    return QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
        .arg(static_cast<int>(ymd.year()), 4, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(ymd.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(ymd.day()), 2, 10, QLatin1Char('0'))
        .arg(hms.hours().count(), 2, 10, QLatin1Char('0'))
        .arg(hms.minutes().count(), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(hms.seconds().count()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(hms.subseconds().count() / 1000), 3, 10, QLatin1Char('0'));
}

QString offsetText(check::Micros offset) {
    const int64_t us = offset.count();
    const uint64_t a = us < 0 ? uint64_t(0) - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
    const uint64_t ms = a / 1000;
    const uint64_t s = ms / 1000;
    const QString sign = us < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return QStringLiteral("%1%2:%3:%4.%5 (%1%6.%5 s)")
        .arg(sign)
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'))
        .arg(s);
}

QString triggerLineText(int64_t line) { return QStringLiteral("第%1行").arg(line); }

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString rowText(const check::FlightReport& report, const FlightRow& row) {
    QStringList lines;
    lines << (row.photo >= 0 ? fromUtf8(report.photos[static_cast<size_t>(row.photo)].name) : QStringLiteral("(无照片)"));
    if (row.trigger >= 0) {
        const auto& t = report.triggers[static_cast<size_t>(row.trigger)];
        lines << QStringLiteral("%1  %2").arg(triggerLineText(t.line), timeText(t.utc));
    } else {
        lines << QStringLiteral("(无触发)");
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace morvane::ui
