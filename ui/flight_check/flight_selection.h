#pragma once
// The one selected row of the flight check, shared by the table, the map and the
// timeline: each view sets it on a click and follows it when another view sets it.
#include <QObject>

#include "ui/flight_check/flight_rows.h"

namespace morvane::ui {

class FlightSelection : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    const FlightRow& current() const { return current_; }
    bool isSelected(const FlightRow& row) const { return has_ && row == current_; }
    bool hasSelection() const { return has_; }
    void select(const FlightRow& row) {
        if (has_ && row == current_) return;
        current_ = row;
        has_ = true;
        emit changed();
    }
    void clear() {
        if (!has_) return;
        has_ = false;
        current_ = {};
        emit changed();
    }

signals:
    void changed();

private:
    FlightRow current_;
    bool has_ = false;
};

}  // namespace morvane::ui
