// PROJ is loaded when first needed: a library that is missing, or one that lacks a function
// the converter calls, is a failure that names it, not a crash at the first call.
#include "core/check/proj_library.h"

#include <gtest/gtest.h>

#include <string>

#include "core/check/check_texts.h"

namespace morvane::check {
namespace {

struct Unloadable {
    const char* soname;
    const char* named;  // what the failure must name
};

class ProjLibraryUnloadable : public ::testing::TestWithParam<Unloadable> {};

TEST_P(ProjLibraryUnloadable, FailsNamingWhatIsMissing) {
    try {
        loadProjLibrary(GetParam().soname);
        FAIL() << "loaded " << GetParam().soname;
    } catch (const CheckFailure& e) {
        EXPECT_NE(e.english().find(GetParam().soname), std::string::npos) << e.english();
        EXPECT_NE(e.english().find(GetParam().named), std::string::npos) << e.english();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjLibraryUnloadable,
                         ::testing::Values(Unloadable{"libmorvane-no-such-proj.so.99", "cannot be loaded"},
                                           // A library that loads but is not PROJ: its first function is missing.
                                           Unloadable{"libc.so.6", "proj_context_create"}));

TEST(ProjLibrary, LoadsTheBuiltAgainstLibraryOnceForEveryCall) {
    const ProjFunctions& first = projLibrary();
    ASSERT_NE(first.proj_trans_generic, nullptr);
    EXPECT_EQ(&projLibrary(), &first);
    PJ_CONTEXT* ctx = first.proj_context_create();
    ASSERT_NE(ctx, nullptr);
    first.proj_context_destroy(ctx);
}

}  // namespace
}  // namespace morvane::check
