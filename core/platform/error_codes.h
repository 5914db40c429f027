#pragma once
// The one table from errno to the Windows-style codes that EInOutError carries.
namespace morvane {

constexpr int kInvalidNameCode = 123;  // a name that code page 936 cannot represent

// ENOENT 2, ENOTDIR 3, EMFILE/ENFILE 4, EACCES/EPERM/EISDIR/EROFS 5, ETXTBSY/EBUSY 32,
// ENOSPC 112, ENAMETOOLONG 206, EIO 1117; any other errno n is n, or 10000 + n where n
// would be taken for a code of the message table.
int windowsErrorCode(int err);

}  // namespace morvane
