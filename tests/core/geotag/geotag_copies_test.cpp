// The folder of tagged copies: what is written, skipped and refused, and the faults of the
// platform meanwhile (a full disk, a read-only folder, a run killed at any moment). After
// every one, the folder holds only whole copies that read back as written, and no other file;
// the originals are as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "core/failures.h"
#include "core/geotag/photo_file.h"
#include "core/geotag/tagged_photo.h"
#include "tests/support/faults_child.h"
#include "tests/support/file_bytes.h"
#include "tests/support/geotag_flight.h"

namespace morvane::geotag {
namespace {

namespace fs = std::filesystem;
using testing::CheckedFlight;
using testing::readBytes;
namespace fs = std::filesystem;

// One photo more than there are triggers, so a run always has a photo that must be left out.
synth::Scenario flight(int triggers = 30) {
    synth::Scenario s;
    s.triggers = triggers;
    s.ground = 1;
    return s;
}

// Every file of the folder is a whole copy of its photo that reads back as written; returns
// how many there are.
// hiddenAllowed: the hidden name that a copy replacing an older one passes through for the
// moment between two calls, which a kill can catch (the next run removes it).
int expectOnlyVerifiedCopies(const CheckedFlight& f, const fs::path& dir, bool hiddenAllowed = false) {
    // Looked up by name, because a directory is listed in no particular order.
    std::map<std::string, GpsPosition> positions;
    for (const PhotoPosition& p : f.positions) positions[p.name] = p.position;
    int n = 0;
    if (!fs::exists(dir)) return 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (hiddenAllowed && name.starts_with(".morvane-geotag.")) continue;
        EXPECT_TRUE(positions.contains(name)) << "a file that is no copy: " << name;
        // EXPECT does not leave the function, and positions[name] below would insert a default
        // position for an unknown name, so the file is skipped here.
        if (!positions.contains(name)) continue;
        const std::string original = readBytes(f.photos / name), copy = readBytes(e.path());
        // The expected tagging is worked out again from the original and the position,
        // independently of the run that wrote the copy. verifyTagged answers with an empty string
        // when the copy agrees.
        const auto gps = gpsEntries(positions[name], nullptr);
        const std::optional<Tagging> t = tagPhoto(original, *gps, false, nullptr);
        EXPECT_TRUE(t) << name;
        if (t) {
            EXPECT_EQ(verifyTagged(original, *t, copy, positions[name]), "") << name;
        }
        ++n;
    }
    return n;
}

// Maps names to whole contents, so two equal snapshots mean that no file was added, removed or
// altered between them.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> m;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) m[e.path().filename().string()] = readBytes(e.path());
    return m;
}

// Neither "tagged" nor "deeper" exists beforehand, so the run has to create both levels. Progress
// comes once for each of the 30 photos and ends at 30 of 30.
TEST(GeotagCopies, WritesEachMatchedPhotoAndOnlyThose) {
    CheckedFlight f(flight());
    const auto before = snapshot(f.photos);
    const fs::path dir = f.root.path() / "tagged" / "deeper";
    std::vector<std::pair<int, int>> progress;
    CopyProgress p;
    p.onPhoto = [&](int done, int total) { progress.emplace_back(done, total); };
    const CopyRun r = writeCopies(f.positions, f.place(dir.string()), {}, p);
    EXPECT_EQ(f.positions.size(), 30u);  // the ground shot has no trigger: no copy
    EXPECT_EQ(r.written(), 30);
    EXPECT_EQ(expectOnlyVerifiedCopies(f, dir), 30);
    EXPECT_EQ(progress.size(), 30u);
    EXPECT_EQ(progress.back(), (std::pair<int, int>{30, 30}));
    EXPECT_EQ(snapshot(f.photos), before);
    // The copies keep the photos' permissions.
    ::chmod((f.photos / f.positions[0].name).c_str(), 0640);
    const fs::path again = f.root.path() / "again";
    writeCopies(f.positions, f.place(again.string()), {});
    EXPECT_EQ(fs::status(again / f.positions[0].name).permissions(), fs::perms(0640));
}

// written() of a plan counts the copies a real run would make. One old copy lowers it from 30 to
// 29, and the second option, which forces, brings it back to 30. The old copy's bytes are read at
// the end to show that even a forced plan touches nothing.
TEST(GeotagCopies, DryRunCreatesNothingAndSaysWhatWouldHappen) {
    CheckedFlight f(flight());
    const fs::path dir = f.root.path() / "tagged";
    const CopyRun plan = planCopies(f.positions, f.place(dir.string()), {});
    EXPECT_EQ(plan.written(), 30);
    EXPECT_FALSE(fs::exists(dir));
    fs::create_directory(dir);
    f.root.write("tagged/" + f.positions[3].name, "old copy");
    const CopyRun second = planCopies(f.positions, f.place(dir.string()), {});
    EXPECT_EQ(second.written(), 29);
    EXPECT_EQ(second.photos[3].reason, "a copy of that name is already in the folder");
    EXPECT_EQ(planCopies(f.positions, f.place(dir.string()), {false, true}).written(), 30);
    EXPECT_EQ(readBytes(dir / f.positions[3].name), "old copy");
}

// Outcomes stand in the order of the positions, so photos[0] speaks of the same photo as
// positions[0]. The forced run must replace the old bytes with a copy that verifies, not merely
// report it as written.
TEST(GeotagCopies, ExistingCopyIsKeptUnlessForced) {
    CheckedFlight f(flight());
    const fs::path dir = f.root.mkdir("tagged");
    f.root.write("tagged/" + f.positions[0].name, "old copy");
    CopyRun r = writeCopies(f.positions, f.place(dir.string()), {});
    EXPECT_EQ(r.written(), 29);
    EXPECT_FALSE(r.photos[0].written);
    EXPECT_EQ(readBytes(dir / f.positions[0].name), "old copy");
    r = writeCopies(f.positions, f.place(dir.string()), {false, true});
    EXPECT_EQ(r.written(), 30);
    EXPECT_EQ(expectOnlyVerifiedCopies(f, dir), 30);
}

// A name in the folder of copies that leads back to a photo or the log: never written
// through, also with --force.
TEST(GeotagCopies, LinksToTheInputsAreRefused) {
    // Three names lead back to inputs: a symbolic link to a photo, a hard link to a photo and a
    // hard link to the log. A hard link is the same file under another name, so writing into it
    // would alter the original. Force is on because without it an existing name is skipped anyway
    // and the refusal would not be seen. That leaves 30 - 3 = 27 copies.
    CheckedFlight f(flight());
    const fs::path dir = f.root.mkdir("tagged");
    const auto before = snapshot(f.photos);
    fs::create_symlink(f.photos / f.positions[0].name, dir / f.positions[0].name);
    fs::create_hard_link(f.photos / f.positions[1].name, dir / f.positions[1].name);
    fs::create_hard_link(f.survey.LogFileName, dir / f.positions[2].name);
    const CopyRun r = writeCopies(f.positions, f.place(dir.string()), {false, true});
    EXPECT_EQ(r.written(), 27);
    EXPECT_EQ(r.photos[0].reason, "the name in the folder of copies is a symbolic link: refused");
    EXPECT_EQ(r.photos[1].reason, "the name in the folder of copies is one of the run's inputs: refused");
    EXPECT_EQ(r.photos[2].reason, "the name in the folder of copies is one of the run's inputs: refused");
    EXPECT_EQ(snapshot(f.photos), before);
    EXPECT_TRUE(fs::is_symlink(dir / f.positions[0].name));
}

TEST(GeotagCopies, FolderOfCopiesMayNotBeThePhotoFolder) {
    CheckedFlight f(flight());
    // The photo folder itself, a folder below it that does not exist yet, and a path that leaves
    // it and comes back through "..". Comparing the paths as text would miss the last one.
    for (const fs::path& bad : {f.photos, f.photos / "sub" / "deeper", f.photos / ".." / "photos" / "x"}) {
        EXPECT_THROW(writeCopies(f.positions, f.place(bad.string()), {}), Failure) << bad;
        EXPECT_THROW(planCopies(f.positions, f.place(bad.string()), {}), Failure) << bad;
    }
    // The link's own name lies outside the photo folder, but what it leads to does not, so it has
    // to be resolved before the check.
    fs::create_directory_symlink(f.photos, f.root.path() / "alias");
    EXPECT_THROW(writeCopies(f.positions, f.place((f.root.path() / "alias" / "x").string()), {}), Failure);
    f.root.write("afile", "x");
    EXPECT_THROW(writeCopies(f.positions, f.place((f.root.path() / "afile").string()), {}), Failure);
    // The refusal must come before any folder is created, or the photo folder would be left with
    // new entries.
    EXPECT_FALSE(fs::exists(f.photos / "sub"));
    EXPECT_FALSE(fs::exists(f.photos / "x"));
}

// Of the two options the first allows existing GPS tags to be replaced. Without it all 30 photos
// are skipped with a reason, and the run still returns normally.
TEST(GeotagCopies, PhotosWithGpsTagsAreSkippedUnlessReplacing) {
    synth::Scenario s = flight();
    s.gpsTags = true;
    CheckedFlight f(s);
    const fs::path dir = f.root.path() / "tagged";
    CopyRun r = writeCopies(f.positions, f.place(dir.string()), {});
    EXPECT_EQ(r.written(), 0);
    EXPECT_EQ(r.photos[0].reason, "it already has GPS tags");
    r = writeCopies(f.positions, f.place(dir.string()), {true, false});
    EXPECT_EQ(r.written(), 30);
}

TEST(GeotagCopies, CancelStopsBetweenPhotos) {
    CheckedFlight f(flight());
    const fs::path dir = f.root.path() / "tagged";
    std::atomic<bool> cancel{false};
    CopyProgress p;
    p.cancel = &cancel;
    // Raises the flag from within the fourth photo's progress call. The run notices it before the
    // fifth, so photos[4] is the first one marked as cancelled and the four before it stay whole.
    p.onPhoto = [&](int done, int) { cancel = done == 4; };
    const CopyRun r = writeCopies(f.positions, f.place(dir.string()), {}, p);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.written(), 4);
    EXPECT_EQ(r.photos[4].reason, "not written: cancelled");
    EXPECT_EQ(expectOnlyVerifiedCopies(f, dir), 4);
}

// The folder of copies on a file system that fills up, in a child of its own so that the
// mount or the size limit never reaches the test process.
class GeotagFaults : public ::testing::Test {
protected:
    GeotagFaults() : f(flight(), 20'000) {}
    // Must stay declared before dir: members are initialised in order of declaration, and dir is
    // created under f.root.
    CheckedFlight f;
    fs::path dir = f.root.mkdir("tagged");
};

TEST_F(GeotagFaults, FullDiskStopsTheRunWithWholeCopiesOnly) {
    const auto before = snapshot(f.photos);
    const auto message = testing::failureInChild(
        [&] {
            // The mount namespace of its own, made private all the way down, keeps the small tmpfs
            // from spreading to the rest of the system. If one of the three calls is refused, as
            // it is without the privilege to mount, the test is skipped below.
            return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,nr_inodes=64") == 0;
        },
        [&] {
            // The checks on the copies run in the child, because the tmpfs over dir is visible
            // only in its namespace. They throw Failure, whose message goes back to the parent; an
            // empty message there means that none was thrown.
            const CopyRun r = writeCopies(f.positions, f.place(dir.string()), {});
            // The disk must fill midway: some copies made, not all 30, and the run stopped with a
            // reason. Any other result would mean that the fault was not met or not noticed.
            if (r.written() == 0 || r.written() == 30 || r.stopped.empty()) throw Failure("written " + std::to_string(r.written()));
            if (expectOnlyVerifiedCopies(f, dir) != r.written()) throw Failure("copies");
            for (const PhotoOutcome& p : r.photos)
                if (!p.written && !p.reason.starts_with("the copy could not be written") && p.reason != "not written: the run stopped")
                    throw Failure(p.reason);
        });
    if (!message) GTEST_SKIP() << "no tmpfs mount in a namespace of its own here";
    EXPECT_EQ(*message, "");
    EXPECT_EQ(snapshot(f.photos), before);
}

// The limit hits the first photo already, so nothing may count as written. The empty folder
// afterwards shows that the part written up to the limit was removed too.
TEST_F(GeotagFaults, FileSizeLimitLeavesNoCopy) {
    const auto message = testing::failureInChild(testing::fileSizeLimit(8192), [&] {
        const CopyRun r = writeCopies(f.positions, f.place(dir.string()), {});
        if (r.written() != 0) throw Failure("written");
        if (r.photos[0].reason != "the copy could not be written: File too large") throw Failure(r.photos[0].reason);
        if (r.stopped.empty()) throw Failure("not stopped");
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(GeotagFaults, ReadOnlyFolderWritesNothing) {
    // Found out before the child starts, so that readOnlyFolder knows whether it can use a real
    // read-only mount. After the child the mode is set to 0755, before the folder is looked into.
    const bool realMount = testing::readOnlyMountWorks(dir.string());
    const auto message = testing::failureInChild(testing::readOnlyFolder(dir.string(), realMount), [&] {
        const CopyRun r = writeCopies(f.positions, f.place(dir.string()), {});
        if (r.written() != 0) throw Failure("written");
        if (!r.photos[0].reason.starts_with("the copy could not be written")) throw Failure(r.photos[0].reason);
    });
    ::chmod(dir.c_str(), 0755);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    EXPECT_TRUE(fs::is_empty(dir));
}

// Killed at random moments: whatever the moment, the folder holds whole verified copies and
// nothing else, and the next run completes it.
TEST_F(GeotagFaults, KilledRunLeavesOnlyWholeVerifiedCopies) {
    // A full run is timed first, and its length bounds the random wait, so that the kills fall
    // across the whole run. It also fills the folder, which is why the child has to force:
    // otherwise it would skip all 30 photos.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(writeCopies(f.positions, f.place(dir.string()), {}).written(), 30);
    const int us = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    std::mt19937 rng(7);
    for (int round = 0; round < 16; ++round) {
        // The child leaves through _exit, so the fixture it inherited is not destroyed there and
        // the parent's temporary folder is not deleted under it.
        const pid_t pid = ::fork();
        if (pid == 0) {
            writeCopies(f.positions, f.place(dir.string()), {false, true});
            ::_exit(0);
        }
        // The wait may be 0, a kill before any work, or outlast the child. In that case the child
        // stays a zombie until waitpid, so its pid cannot have passed to another process when the
        // signal is sent.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, us)(rng)));
        ::kill(pid, SIGKILL);
        // kill only sends the signal; waitpid makes sure that the child is gone before the folder
        // is examined.
        int status = 0;
        ::waitpid(pid, &status, 0);
        expectOnlyVerifiedCopies(f, dir, true);
    }
    // The last check no longer allows hidden names, so this run must also have cleared whatever
    // the killed ones left behind.
    EXPECT_EQ(writeCopies(f.positions, f.place(dir.string()), {false, true}).written(), 30);
    EXPECT_EQ(expectOnlyVerifiedCopies(f, dir), 30);
}

}  // namespace
}  // namespace morvane::geotag

namespace morvane::geotag {
namespace {

// Only the name with a foreign pid and the exact pattern may go; Linux gives no process a pid as
// high as 999999999. The others each miss one condition: the pid is that of this living process,
// is no number, the prefix is absent, or something follows ".tmp".
TEST(GeotagCopies, NextRunRemovesOnlyItsOwnStaleHiddenFiles) {
    testing::TempFolder dir;
    const std::string mine = ".morvane-geotag." + std::to_string(::getpid()) + ".3.tmp";
    for (const std::string name : {".morvane-geotag.999999999.0.tmp", mine.c_str(), ".morvane-geotag.x.0.tmp", "other.tmp",
                                   ".morvane-geotag.999999998.1.tmp.keep"})
        dir.write(name, "x");
    removeStaleTemporaries(dir.path().string());
    EXPECT_FALSE(fs::exists(dir.path() / ".morvane-geotag.999999999.0.tmp"));
    for (const std::string name : {mine.c_str(), ".morvane-geotag.x.0.tmp", "other.tmp", ".morvane-geotag.999999998.1.tmp.keep"})
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

}  // namespace
}  // namespace morvane::geotag

namespace morvane::geotag {
namespace {

// What is written: the check's certain pairs only, each with its own trigger's values.
TEST(GeotagPositions, UncertainPairsAreNeverWritten) {
    testing::CheckedFlight f(flight());
    // A copy, so that the flight's own report and positions stay as the reference.
    check::FlightReport r = f.report;
    const int photo = r.triggers[3].photo;
    // The photo number is used as an index below, so a negative one has to end the test here.
    ASSERT_GE(photo, 0);
    r.photos[static_cast<size_t>(photo)].uncertainWith = r.triggers[4].photo;
    const std::vector<PhotoPosition> p = matchedPositions(f.survey, r, check::AltitudeColumn::Alt);
    // Marking one photo as uncertain removes just that one, 29 instead of 30; the photo named as
    // its rival keeps its position.
    EXPECT_EQ(p.size(), f.positions.size() - 1);
    for (const PhotoPosition& x : p) EXPECT_NE(x.name, r.photos[static_cast<size_t>(photo)].name);
    EXPECT_EQ(f.positions[3].position.lat, r.triggers[3].lat);
    EXPECT_THROW(matchedPositions(f.survey, r, check::AltitudeColumn::RelAlt), Failure);
    // Ambiguity concerns the report as a whole, so no position is returned at all, not even for
    // the pairs that look certain.
    r.ambiguous = true;
    EXPECT_THROW(matchedPositions(f.survey, r, check::AltitudeColumn::Alt), Failure);
}

}  // namespace
}  // namespace morvane::geotag
