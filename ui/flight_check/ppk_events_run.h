#pragma once
// The flight-check window's check of a PPK solution's events: the run on the worker, and the
// texts it hands on.
#include <string>

#include "core/check/ppk_check.h"

namespace morvane::ui {

// 按时间配对 of the events: the core's POS text of the written pairs as working text (code
// page 936, CR LF).
std::string eventPairText(const check::EventCheck& events);

}  // namespace morvane::ui
