#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "core/failures.h"
#include "core/platform/error_codes.h"

namespace morvane {
namespace {

// Every row of the one table: its errno gives its code, and the code its message.
TEST(ErrnoTable, EveryRowGivesItsCodeAndMessage) {
    for (const ErrnoCode& row : kErrnoCodes) {
        EXPECT_EQ(windowsErrorCode(row.err), row.code) << "errno " << row.err;
        EXPECT_EQ(EInOutError(windowsErrorCode(row.err)).message(), inOutErrorMessage(row.code));
    }
}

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
    for (int err = 1; err < 200; ++err) {
        if (std::any_of(kErrnoCodes.begin(), kErrnoCodes.end(), [&](const ErrnoCode& r) { return r.err == err; }))
            continue;
        EXPECT_FALSE(isReservedCode(windowsErrorCode(err))) << "errno " << err << " gives " << windowsErrorCode(err);
    }
    for (const InOutText& t : kInOutTexts) EXPECT_TRUE(isReservedCode(t.code)) << t.code;
    EXPECT_TRUE(isReservedCode(kInvalidNameCode));
}

}  // namespace
}  // namespace morvane
