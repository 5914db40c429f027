#include "core/platform/error_codes.h"

#include <cerrno>

namespace morvane {

int windowsErrorCode(int err) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case ETXTBSY:
    case EBUSY: return 32;
    case ENOSPC: return 112;
    case ENAMETOOLONG: return 206;
    case EIO: return 1117;
    default: break;
    }
    // A raw errno must not pass for another failure: a code that means something of its own
    // (a message of the table, or one of the codes above) moves out of the way.
    switch (err) {
    case 2: case 3: case 4: case 5: case 32: case 100: case 101: case 106:
    case 112: case kInvalidNameCode: case 206: case 1117:
        return 10000 + err;
    default: return err;
    }
}

}  // namespace morvane
