#pragma once
// The journal of the geotagging in place: one file in the photo folder that holds, for every
// photo a run changes, what it was (its size, its hash and its original EXIF segment) and
// what it becomes (size and hash), written and flushed before the photo is touched. So it is
// true at every moment: a photo is either as before or as after, and the journal says both.
// Records are lines, each with a check of its own; a run killed while its record was being
// written leaves a last line cut short, which no photo depends on and which is dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane::geotag {

inline constexpr const char* kJournalName = ".morvane-geotag.journal";

struct JournalEntry {
    int run = 0;                 // 1 for the first run on the folder, then 2, ...
    std::string name;            // the photo's native file name in the folder
    uint64_t sizeBefore = 0, hashBefore = 0, sizeAfter = 0, hashAfter = 0;
    uint64_t segmentAt = 0;      // where the EXIF segment stands, before and after
    uint64_t segmentAfter = 0;   // the new segment's length, marker included
    std::string segmentBefore;   // the original segment's bytes, marker included
};

// The journal's entries in the order written. nullopt with *problem (UTF-8) when there is
// none (*missing set) or it is damaged.
std::optional<std::vector<JournalEntry>> readJournal(const std::string& folder, std::string* problem, bool* missing = nullptr);

// Adds the entries at the end (creating the journal whole, by rename, when there is none);
// flushed to the disk before it returns. false with errno set.
bool appendJournal(const std::string& folder, const std::vector<JournalEntry>& entries);

// Replaces the journal with just these entries, or removes it when there are none.
bool rewriteJournal(const std::string& folder, const std::vector<JournalEntry>& entries);

}  // namespace morvane::geotag
