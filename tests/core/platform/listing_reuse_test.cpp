#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/platform/dir_listing.h"
#include "core/platform/listing_reuse.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

std::vector<std::string> names(const std::string& pattern) {
    std::vector<std::string> out;
    for (DirListing l(pattern); l.hasEntry(); l.next()) out.push_back(l.entry().name);
    return out;
}

// Within a command the folder is read once: a photo added later is not seen until the scope
// ends, by no pattern of that folder, and a folder that could not be listed keeps its failure.
TEST(ListingReuse, OneListingPerScopeThenAfresh) {
    testing::TempFolder folder;
    std::ofstream(folder.dir() + "b.jpg").put('x');
    const std::string pattern = folder.dir() + "*.jpg";
    {
        const ListingReuse scope;
        EXPECT_EQ(names(pattern), std::vector<std::string>{"b.jpg"});
        std::ofstream(folder.dir() + "a.JPG").put('x');
        EXPECT_EQ(names(pattern), std::vector<std::string>{"b.jpg"});
        EXPECT_EQ(names(folder.dir() + "*.JPG"), std::vector<std::string>{"b.jpg"});  // the same reading
        const std::string missing = folder.dir() + "gone/*.jpg";
        EXPECT_EQ(DirListing(missing).error(), ENOENT);
        std::filesystem::create_directory(folder.dir() + "gone");
        EXPECT_EQ(DirListing(missing).error(), ENOENT);
    }
    EXPECT_EQ(names(pattern), (std::vector<std::string>{"a.JPG", "b.jpg"}));
    EXPECT_EQ(DirListing(folder.dir() + "gone/*.jpg").error(), 0);
}

}  // namespace
}  // namespace morvane
