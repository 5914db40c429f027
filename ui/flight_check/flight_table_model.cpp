/*
 * Serves a report to Qt's views as cells. setReport swaps in the report and rebuilds the row list
 * from it; data finds the row by position and hands it to display for text or to sortValue for a
 * comparable value. Both look up the photo and the trigger through the row's indices, so rows_ and
 * report_ must change together. A sort proxy has to ask for kSortRole to get the comparable
 * values.
 */
#include "ui/flight_check/flight_table_model.h"

#include <limits>

#include "ui/flight_check/check_colours.h"
#include "ui/flight_check/check_texts.h"
#include "ui/flight_check/uncertain_marks.h"

namespace morvane::ui {
namespace {

// The lowest qint64 and negative infinity lie below the real times and numbers, so cells without a
// value sort first in ascending order.
constexpr qint64 kMissingTime = std::numeric_limits<qint64>::min();
constexpr double kMissingNumber = -std::numeric_limits<double>::infinity();

}  // namespace

void FlightTableModel::setReport(std::shared_ptr<const check::FlightReport> report) {
    // The reset brackets both assignments, so views drop their old indexes before report and rows
    // change; a null report leaves no rows.
    beginResetModel();
    report_ = std::move(report);
    rows_ = report_ ? flightRows(*report_) : std::vector<FlightRow>{};
    endResetModel();
}

int FlightTableModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FlightTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant FlightTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Photo: return FlightCheckTexts::tr("照片");
    case PhotoTime: return FlightCheckTexts::tr("照片时间 (相机)");
    case PhotoUtc: return FlightCheckTexts::tr("照片时间 (UTC)");
    case TriggerLine: return FlightCheckTexts::tr("触发行");
    case TriggerTime: return FlightCheckTexts::tr("触发时间 (UTC)");
    case Residual: return FlightCheckTexts::tr("残差 (s)");
    case Lat: return QStringLiteral("Lat");
    case Lng: return QStringLiteral("Lng");
    case Alt: return QStringLiteral("Alt");
    default: return {};
    }
}

QVariant FlightTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !report_ || index.row() >= static_cast<int>(rows_.size())) return {};
    const FlightRow& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return display(row, index.column());
    case kSortRole: return sortValue(row, index.column());
    case Qt::ForegroundRole:
        // Uncertain is tested before matched, so such a row gets its own colours even when it is a
        // pair.
        if (isUncertain(*report_, row)) return colours::uncertain();
        return row.matched() ? QVariant() : QVariant(colours::unmatched());
    case Qt::BackgroundRole:
        if (isUncertain(*report_, row)) return colours::uncertainRow();
        return row.matched() ? QVariant() : QVariant(colours::unmatchedRow());
    case Qt::ToolTipRole:
        // The corrected UTC time wins, then the problem text; a photo with neither goes on to the
        // uncertainty text below.
        if (index.column() == PhotoTime && row.photo >= 0) {
            const auto& p = report_->photos[static_cast<size_t>(row.photo)];
            if (p.correctedTime) return QStringLiteral("UTC %1").arg(timeText(*p.correctedTime));
            if (!p.problem.empty()) return fromUtf8(p.problem);
        }
        if (isUncertain(*report_, row)) return uncertainText(*report_, row);
        return {};
    default: return {};
    }
}

QVariant FlightTableModel::display(const FlightRow& row, int column) const {
    const check::PhotoRow* p = row.photo >= 0 ? &report_->photos[static_cast<size_t>(row.photo)] : nullptr;
    const check::TriggerRow* t = row.trigger >= 0 ? &report_->triggers[static_cast<size_t>(row.trigger)] : nullptr;
    switch (column) {
    case Photo: return p ? fromUtf8(p->name) : FlightCheckTexts::tr("(无照片)");
    case PhotoTime:
        // An empty cell means no photo, while (无时间) means a photo whose time is missing.
        if (!p) return {};
        return p->cameraTime ? timeText(*p->cameraTime) : FlightCheckTexts::tr("(无时间)");
    case PhotoUtc: return p && p->correctedTime ? timeText(*p->correctedTime) : QVariant();
    case TriggerLine: return t ? QVariant(static_cast<qlonglong>(t->line)) : QVariant(FlightCheckTexts::tr("(无触发)"));
    case TriggerTime: return t ? timeText(t->utc) : QVariant();
    // matched() ensures that t is set. The count is in microseconds: -1250000 shows as -1.250.
    case Residual: return row.matched() ? QString::number(static_cast<double>(t->residual.count()) / 1e6, 'f', 3) : QVariant();
    case Lat: return t ? fromUtf8(t->lat) : QVariant();
    case Lng: return t ? fromUtf8(t->lng) : QVariant();
    case Alt: return t ? fromUtf8(t->alt) : QVariant();
    default: return {};
    }
}

QVariant FlightTableModel::sortValue(const FlightRow& row, int column) const {
    const check::PhotoRow* p = row.photo >= 0 ? &report_->photos[static_cast<size_t>(row.photo)] : nullptr;
    const check::TriggerRow* t = row.trigger >= 0 ? &report_->triggers[static_cast<size_t>(row.trigger)] : nullptr;
    switch (column) {
    case Photo: return p ? fromUtf8(p->name) : QString();
    case PhotoTime:
        return p && p->cameraTime ? static_cast<qint64>(p->cameraTime->time_since_epoch().count()) : kMissingTime;
    case PhotoUtc:
        return p && p->correctedTime ? static_cast<qint64>(p->correctedTime->time_since_epoch().count()) : kMissingTime;
    case TriggerLine: return t ? static_cast<qint64>(t->line) : qint64{-1};
    case TriggerTime: return t ? static_cast<qint64>(t->utc.time_since_epoch().count()) : kMissingTime;
    // Not rounded as in display: 100 and 400 microseconds both show 0.000 but sort as 0.0001 and
    // 0.0004.
    case Residual: return row.matched() ? static_cast<double>(t->residual.count()) / 1e6 : kMissingNumber;
    case Lat: return t ? t->latDeg : kMissingNumber;
    case Lng: return t ? t->lngDeg : kMissingNumber;
    case Alt: return t ? t->altM : kMissingNumber;
    default: return {};
    }
}

}  // namespace morvane::ui
