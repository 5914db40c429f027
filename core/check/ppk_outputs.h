#pragma once
// What the check of a PPK solution's events writes: its report (the flight check's, then
// the events' own part), the photogrammetry exports and the POS text from the events'
// positions and deviations.
#include <string>

#include "core/check/ppk_check.h"

namespace morvane::check {

// UTF-8, LF line ends: reportText of the pairs, then the event file (time system, heights,
// the qualities), the events left out below the quality asked for, each pair with its
// solution, and with a flight log the events against its trigger lines.
std::string eventReportText(const EventCheck& check);

// The layout's file of the written pairs from the events: heights converted as asked from the
// file's datum, accuracies from sdn, sde (horizontal) and sdu (vertical).
ExportResult exportEvents(const EventCheck& check, const ExportOptions& options);

// The POS text of the written pairs: the photo's name, four spaces, then latitude, longitude,
// height (converted as options.height asks), Q, sdn, sde, sdu, each followed by a comma; LF.
std::string pairEventsByTime(const EventCheck& check, const ExportOptions& options);

}  // namespace morvane::check
