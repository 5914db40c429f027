#pragma once
// errno to the Windows-style codes that EInOutError carries, by the table of
// core/error_texts.h.
#include "core/error_texts.h"

namespace morvane {

// The code of kErrnoCodes; any other errno n is n, or kRawErrnoOffset + n where n would be
// taken for a code that means something of its own.
int windowsErrorCode(int err);

}  // namespace morvane
