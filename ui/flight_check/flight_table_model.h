#pragma once
// The flight check as a table: one row per pair, per photo without a trigger and per
// trigger without a photo, the unmatched ones first and in red. kSortRole gives each cell
// as a value that sorts (times and numbers as numbers; a missing value sorts first).
#include <QAbstractTableModel>

#include <memory>
#include <vector>

#include "core/check/flight_report.h"
#include "ui/flight_check/flight_rows.h"

namespace morvane::ui {

class FlightTableModel : public QAbstractTableModel {
public:
    // PhotoTime is the camera's own clock; PhotoUtc the same moment in UTC, beside the
    // trigger's time.
    enum Column { Photo, PhotoTime, PhotoUtc, TriggerLine, TriggerTime, Residual, Lat, Lng, Alt, kColumns };
    static constexpr int kSortRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setReport(std::shared_ptr<const check::FlightReport> report);
    const std::vector<FlightRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant display(const FlightRow& row, int column) const;
    QVariant sortValue(const FlightRow& row, int column) const;

    std::shared_ptr<const check::FlightReport> report_;
    std::vector<FlightRow> rows_;
};

}  // namespace morvane::ui
