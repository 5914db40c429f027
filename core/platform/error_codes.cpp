#include "core/platform/error_codes.h"

namespace morvane {

int windowsErrorCode(int err) {
    for (const ErrnoCode& row : kErrnoCodes)
        if (row.err == err) return row.code;
    // A raw errno must not pass for another failure.
    return isReservedCode(err) ? kRawErrnoOffset + err : err;
}

}  // namespace morvane
