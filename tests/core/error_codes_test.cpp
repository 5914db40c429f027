/*
 * Checks how errno values become the error codes that failures carry, and which message each code
 * then shows. A table of cases runs each errno through windowsErrorCode and the result through
 * inOutErrorMessage. A sweep over the errno numbers then checks the opposite direction: an errno
 * outside the mapped ones must not land on a code that already means something else.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "core/failures.h"
#include "core/platform/error_codes.h"

namespace morvane {
namespace {

struct ErrnoCase {
    const char* name;
    int err;
    // Several errno values may share one code, as EMFILE and ENFILE share 4, so the code does not
    // lead back to the errno.
    int code;
    // Belongs to the code, not to err; a code without a text of its own reads "I/O error" and its
    // number.
    const char* message;
};

class ErrnoTable : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoTable, GivesTheCodeAndItsMessage) {
    EXPECT_EQ(windowsErrorCode(GetParam().err), GetParam().code);
    EXPECT_EQ(inOutErrorMessage(windowsErrorCode(GetParam().err)), GetParam().message);
}

// ESRCH shows why some numbers move: on Linux it is 3, which unmoved would read as "Invalid
// filename", the text of code 3. EFBIG, 27, clashes with nothing and stays.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrnoTable,
    ::testing::Values(ErrnoCase{"ENOENT", ENOENT, 2, "File not found"}, ErrnoCase{"ENOTDIR", ENOTDIR, 3, "Invalid filename"},
                      ErrnoCase{"EMFILE", EMFILE, 4, "Too many open files"},
                      ErrnoCase{"ENFILE", ENFILE, 4, "Too many open files"},
                      ErrnoCase{"EACCES", EACCES, 5, "File access denied"},
                      ErrnoCase{"EPERM", EPERM, 5, "File access denied"},
                      ErrnoCase{"EISDIR", EISDIR, 5, "File access denied"},
                      ErrnoCase{"EROFS", EROFS, 5, "File access denied"},
                      ErrnoCase{"ETXTBSY", ETXTBSY, 32, "I/O error 32"}, ErrnoCase{"EBUSY", EBUSY, 32, "I/O error 32"},
                      ErrnoCase{"ENOSPC", ENOSPC, 112, "I/O error 112"},
                      ErrnoCase{"ENAMETOOLONG", ENAMETOOLONG, 206, "I/O error 206"},
                      ErrnoCase{"EIO", EIO, 1117, "I/O error 1117"},
                      // Raw numbers that would pass for another failure move to 10000 + n.
                      ErrnoCase{"ESRCH", ESRCH, 10000 + ESRCH, "I/O error 10003"},
                      ErrnoCase{"EINTR", EINTR, 10000 + EINTR, "I/O error 10004"},
                      ErrnoCase{"EPIPE", EPIPE, 10000 + EPIPE, "I/O error 10032"},
                      ErrnoCase{"ENETDOWN", ENETDOWN, 10000 + ENETDOWN, "I/O error 10100"},
                      ErrnoCase{"ENETUNREACH", ENETUNREACH, 10000 + ENETUNREACH, "I/O error 10101"},
                      ErrnoCase{"EISCONN", EISCONN, 10000 + EISCONN, "I/O error 10106"},
                      ErrnoCase{"EHOSTDOWN", EHOSTDOWN, 10000 + EHOSTDOWN, "I/O error 10112"},
                      ErrnoCase{"ENOMEDIUM", ENOMEDIUM, 10000 + ENOMEDIUM, "I/O error 10123"},
                      // Others keep their number.
                      ErrnoCase{"ENXIO", ENXIO, ENXIO, "I/O error 6"}, ErrnoCase{"EFBIG", EFBIG, EFBIG, "I/O error 27"},
                      ErrnoCase{"ELOOP", ELOOP, ELOOP, "I/O error 40"}),
    [](const auto& info) { return std::string(info.param.name); });

// No errno may name a failure other than its own: only the mapped rows reach the codes of
// the message table and the mapped codes.
TEST(ErrnoTable, NoOtherErrnoReachesACodeOfItsOwn) {
    // These are skipped in the sweep because they reach reserved codes on purpose: ENOENT, for
    // one, gives 2.
    const int mapped[] = {ENOENT, ENOTDIR, EMFILE, ENFILE, EACCES, EPERM, EISDIR,
                          EROFS, ETXTBSY, EBUSY, ENOSPC, ENAMETOOLONG, EIO};
    // A code that gains a meaning of its own belongs in this list too, or the sweep cannot notice
    // an errno that collides with it.
    const int reserved[] = {2, 3, 4, 5, 32, 100, 101, 106, 112, kInvalidNameCode, 206, 1117};
    // Linux errno numbers end well below 200, so the range covers them all along with numbers that
    // have no name.
    for (int err = 1; err < 200; ++err) {
        if (std::find(std::begin(mapped), std::end(mapped), err) != std::end(mapped)) continue;
        const int code = windowsErrorCode(err);
        EXPECT_EQ(std::find(std::begin(reserved), std::end(reserved), code), std::end(reserved))
            << "errno " << err << " gives " << code;
    }
}

}  // namespace
}  // namespace morvane
