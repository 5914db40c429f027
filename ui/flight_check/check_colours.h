#pragma once
// The colours that the flight-check window's views share, so that red means the same
// thing on the timeline, on the map and in the table.
#include <QColor>

namespace morvane::ui::colours {

inline QColor unmatched() { return QColor(220, 20, 20); }
inline QColor matched() { return QColor(30, 90, 200); }
inline QColor pairLink() { return QColor(150, 160, 180); }
inline QColor selected() { return QColor(255, 170, 0); }
inline QColor good() { return QColor(0, 130, 40); }
inline QColor unmatchedRow() { return QColor(255, 225, 225); }
// A pair that times cannot place: never written, drawn apart from the sure ones.
inline QColor uncertain() { return QColor(150, 50, 190); }
inline QColor uncertainRow() { return QColor(240, 225, 250); }

}  // namespace morvane::ui::colours
