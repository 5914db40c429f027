/*
 * Checks how errno values turn into the Windows codes that the program reports, and which text
 * goes with each. One table provokes real failures with system calls and follows the errno through
 * windowsErrorCode to the message of an EInOutError; a second feeds errno constants straight in.
 * The last test sweeps a range of numbers against the conversion table, to catch an unlisted errno
 * that lands on a code with a meaning.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "core/failures.h"
#include "core/platform/error_codes.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

// The failures that the system itself reports, each as the user sees it: the errno of a
// real call, its code and its message.
struct SystemCase {
    const char* name;
    int (*call)(const std::string& dir);  // returns -1 with errno set
    int err;
    int code;
    const char* message;
};

class SystemErrno : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemErrno, GivesItsCodeAndMessage) {
    testing::TempFolder folder;
    folder.write("file", "x");
    // Cleared so that a call which fails without setting errno cannot pass on an older value.
    errno = 0;
    ASSERT_EQ(GetParam().call(folder.path().string()), -1);
    // Copied at once, because the checks and the calls below may change errno.
    const int err = errno;
    ASSERT_EQ(err, GetParam().err) << std::strerror(err);
    EXPECT_EQ(windowsErrorCode(err), GetParam().code);
    EXPECT_EQ(EInOutError(windowsErrorCode(err)).message(), GetParam().message);
}

// Reduces the descriptor to the 0 or -1 that SystemCase expects. close runs only after a
// successful open, so the errno of a failed one reaches the caller untouched.
int openRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) ::close(fd);
    return fd < 0 ? -1 : 0;
}

// UnderAFile goes beneath the plain file that the test has written, which gives ENOTDIR and not
// ENOENT. NameTooLong uses 300 bytes because the usual Linux file systems stop at 255 for one
// name. Codes 206 and 112 have no text of their own, so their message is the number.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemErrno,
    ::testing::Values(
        SystemCase{"Missing", [](const std::string& d) { return openRead(d + "/none"); }, ENOENT, 2, "File not found"},
        SystemCase{"UnderAFile", [](const std::string& d) { return openRead(d + "/file/x"); }, ENOTDIR, 3, "Invalid filename"},
        SystemCase{"FolderForWriting",
                   [](const std::string& d) {
                       // A folder opens for reading without an error; only asking to write gives
                       // EISDIR.
                       const int fd = ::open(d.c_str(), O_WRONLY);
                       if (fd >= 0) ::close(fd);
                       return fd < 0 ? -1 : 0;
                   },
                   EISDIR, 5, "File access denied"},
        SystemCase{"NameTooLong", [](const std::string& d) { return openRead(d + "/" + std::string(300, 'n')); }, ENAMETOOLONG,
                   206, "I/O error 206"},
        SystemCase{"DiskFull",
                   [](const std::string&) {
                       // Writing to /dev/full fails with ENOSPC, which gives a full disk without
                       // filling one.
                       const int fd = ::open("/dev/full", O_WRONLY);
                       if (fd < 0) return 0;  // no /dev/full: the errno check fails
                       const ssize_t n = ::write(fd, "x", 1);
                       // close may change errno, so the value left by write is kept across it and
                       // put back for the test to read.
                       const int saved = errno;
                       ::close(fd);
                       errno = saved;
                       return n < 0 ? -1 : 0;
                   },
                   ENOSPC, 112, "I/O error 112"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RawCase {
    const char* name;
    int err;
    int code;
    const char* message;
};

class RawErrno : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawErrno, KeepsItsNumberOrMovesOutOfTheWay) {
    EXPECT_EQ(windowsErrorCode(GetParam().err), GetParam().code);
    EXPECT_EQ(inOutErrorMessage(windowsErrorCode(GetParam().err)), GetParam().message);
}

// On Linux EHOSTDOWN is 112, the code that a full disk gets, so it moves to 10112; unmoved, it
// would be reported as that other failure. ENXIO is 6, which clashes with nothing, and stays 6.
INSTANTIATE_TEST_SUITE_P(
    Table, RawErrno,
    ::testing::Values(// Raw numbers that would pass for another failure move to 10000 + n.
                      RawCase{"ESRCH", ESRCH, 10000 + ESRCH, "I/O error 10003"},
                      RawCase{"EINTR", EINTR, 10000 + EINTR, "I/O error 10004"},
                      RawCase{"EPIPE", EPIPE, 10000 + EPIPE, "I/O error 10032"},
                      RawCase{"ENETDOWN", ENETDOWN, 10000 + ENETDOWN, "I/O error 10100"},
                      RawCase{"ENETUNREACH", ENETUNREACH, 10000 + ENETUNREACH, "I/O error 10101"},
                      RawCase{"EISCONN", EISCONN, 10000 + EISCONN, "I/O error 10106"},
                      RawCase{"EHOSTDOWN", EHOSTDOWN, 10000 + EHOSTDOWN, "I/O error 10112"},
                      RawCase{"ENOMEDIUM", ENOMEDIUM, 10000 + ENOMEDIUM, "I/O error 10123"},
                      // Others keep their number.
                      RawCase{"ENXIO", ENXIO, ENXIO, "I/O error 6"}, RawCase{"EFBIG", EFBIG, EFBIG, "I/O error 27"},
                      RawCase{"ELOOP", ELOOP, ELOOP, "I/O error 40"}),
    [](const auto& info) { return std::string(info.param.name); });

// No errno may name a failure other than its own: only the rows of the table reach a code
// that means something of its own.
TEST(ErrnoTable, NoOtherErrnoReachesACodeOfItsOwn) {
    // The range runs past the errno numbers of common Linux platforms, so gaps and unknown numbers
    // are checked as well.
    for (int err = 1; err < 200; ++err) {
        if (std::any_of(kErrnoCodes.begin(), kErrnoCodes.end(), [&](const ErrnoCode& r) { return r.err == err; }))
            continue;
        EXPECT_FALSE(isReservedCode(windowsErrorCode(err))) << "errno " << err << " gives " << windowsErrorCode(err);
    }
    // The sweep is only as good as isReservedCode: a code with its own text that did not count as
    // reserved would let a clash go unnoticed.
    for (const InOutText& t : kInOutTexts) EXPECT_TRUE(isReservedCode(t.code)) << t.code;
    EXPECT_TRUE(isReservedCode(kInvalidNameCode));
}

}  // namespace
}  // namespace morvane
