#pragma once
// The warning for what the read of a binary log skipped, on standard error.
#include <cstdio>
#include <string>

#include "core/flightlog/log_lines.h"

namespace morvane::cli {

// Nothing when nothing was skipped.
void warnDamage(std::FILE* err, const std::string& nativeLogName, const LogDamage& damage);

}  // namespace morvane::cli
