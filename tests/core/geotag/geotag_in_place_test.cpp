// Tagging the photos where they are, and the undo from the journal: every photo comes back
// byte for byte, newest run first; photos behind links are left alone; a journal that is
// missing or damaged touches nothing; a photo changed after tagging is left and listed; a
// killed run leaves each photo old or new and the undo restores them all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "core/failures.h"
#include "core/geotag/in_place_runner.h"
#include "core/geotag/photo_journal.h"
#include "core/geotag/tagged_photo.h"
#include "tests/support/exiftool_reader.h"
#include "tests/support/faults_child.h"
#include "tests/support/file_bytes.h"
#include "tests/support/geotag_flight.h"

namespace morvane::geotag {
namespace {

namespace fs = std::filesystem;
using testing::CheckedFlight;
using testing::readBytes;

// Runs writeInPlace and undoGeotagging on a synthesized flight and compares the photos' bytes with
// a copy taken beforehand. Most tests go the same way: photosOf keeps the originals, a run tags
// them, the undo takes them back through the journal, and photosOf must match again. The others
// disturb that path with links, edits, a damaged journal, a full or read-only folder or a kill.
// What needs a mount or a resource limit happens in a child process, whose thrown Failure comes
// back as a message: empty when all went well, absent when the setup was not possible.
synth::Scenario flight() {
    synth::Scenario s;
    s.triggers = 30;
    s.ground = 1;
    return s;
}

// Keyed by file name, so comparing two of these maps also finds a photo that vanished or appeared.
// The extension must be exactly .JPG, which keeps the journal out of the comparison.
std::map<std::string, std::string> photosOf(const CheckedFlight& f) {
    std::map<std::string, std::string> m;
    for (const fs::directory_entry& e : fs::directory_iterator(f.photos))
        if (e.path().extension() == ".JPG") m[e.path().filename().string()] = readBytes(e.path());
    return m;
}

// Each photo is as it was, or is the original tagged with its own position.
int expectOldOrNew(const CheckedFlight& f, const std::map<std::string, std::string>& before) {
    // Counts the photos that differ from their original. Only those with a position are looked at,
    // so the ground shot needs a check of its own.
    int tagged = 0;
    for (const PhotoPosition& p : f.positions) {
        const std::string now = readBytes(f.photos / p.name), & old = before.at(p.name);
        if (now == old) continue;
        // The tagging is worked out again from the original bytes, so a half-written photo fails
        // here even if it still opens as a JPEG.
        const std::optional<Tagging> t = tagPhoto(old, *gpsEntries(p.position, nullptr), false, nullptr);
        EXPECT_TRUE(t && verifyTagged(old, *t, now, p.position).empty()) << p.name << " is neither old nor new";
        ++tagged;
    }
    return tagged;
}

TEST(GeotagInPlace, TaggedThenUndoneByteForByte) {
    CheckedFlight f(flight());
    const auto before = photosOf(f);
    const fs::path first = f.photos / f.positions[0].name;
    ::chmod(first.c_str(), 0640);
    // Taken after the chmod and before the run. The mode 0640 is set on purpose, so that a
    // replacement file made with default permissions would show.
    struct stat was {};
    ::stat(first.c_str(), &was);
    // The dry run counts the same 30 photos that the real run will write, yet changes no photo and
    // leaves no journal.
    const auto plan = planInPlace(f.positions, f.place(""), {});
    EXPECT_EQ(plan.written(), 30);
    EXPECT_EQ(photosOf(f), before);
    EXPECT_FALSE(fs::exists(f.photos / kJournalName));

    const CopyRun r = writeInPlace(f.positions, f.place(""), {});
    EXPECT_EQ(r.written(), 30);
    EXPECT_EQ(expectOldOrNew(f, before), 30);
    struct stat now {};
    ::stat(first.c_str(), &now);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    // Seconds and nanoseconds both: the replaced photo carries the old file's modification time in
    // full.
    EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    if (testing::haveExiftool()) {
        const testing::ExiftoolRead e = testing::exiftoolRead(first.string());
        EXPECT_NEAR(std::stod(e.tags.at("Composite:GPSLatitude")), std::stod(f.positions[0].position.lat), 1e-9);
    }
    // The ground shot had no trigger: untouched. A second run replaces the tags: run 2.
    const std::string ground = f.report.photos[0].name;
    EXPECT_EQ(readBytes(f.photos / ground), before.at(ground));
    EXPECT_EQ(writeInPlace(f.positions, f.place(""), {}).written(), 0);  // they have GPS tags now
    EXPECT_EQ(writeInPlace(f.positions, f.place(""), {true, false}).written(), 30);
    const auto journal = readJournal(f.photos.string(), nullptr);
    ASSERT_TRUE(journal);
    // Two runs of 30 entries each. The call in between wrote nothing, and it added no entry and
    // used up no run number: the last entry is of run 2.
    EXPECT_EQ(journal->size(), 60u);
    EXPECT_EQ(journal->back().run, 2);

    const std::vector<UndoOutcome> undone = undoGeotagging(f.photos.string());
    // One outcome for each journal entry, not for each photo: every tagged photo goes back twice,
    // from run 2's bytes to run 1's and from those to the original.
    EXPECT_EQ(undone.size(), 60u);
    for (const UndoOutcome& u : undone) EXPECT_TRUE(u.restored) << u.name << ": " << u.reason;
    EXPECT_EQ(photosOf(f), before);
    // With every entry restored the journal goes too; an entry that could not be restored would
    // keep it.
    EXPECT_FALSE(fs::exists(f.photos / kJournalName));
    ::stat(first.c_str(), &now);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
}

// More photos than a batch holds, the first 40 tagged again in a second run: the undo
// prepares a batch while the one before takes its names, yet the first run's photos are
// read only once the second run's have their names.
TEST(GeotagInPlace, ManyBatchesOverTwoRunsUndoneByteForByte) {
    synth::Scenario s = flight();
    s.triggers = 100;
    CheckedFlight f(s);
    const auto before = photosOf(f);
    ASSERT_EQ(writeInPlace(f.positions, f.place(""), {}).written(), 100);
    // These 40 photos have an entry in both runs, so their order matters: run 1's entry fits only
    // the bytes that undoing run 2 brings back. The undo then reports 100 + 40 = 140 outcomes.
    const std::vector<PhotoPosition> first40(f.positions.begin(), f.positions.begin() + 40);
    ASSERT_EQ(writeInPlace(first40, f.place(""), {true, false}).written(), 40);
    const std::vector<UndoOutcome> undone = undoGeotagging(f.photos.string());
    ASSERT_EQ(undone.size(), 140u);
    for (const UndoOutcome& u : undone) EXPECT_TRUE(u.restored) << u.name << ": " << u.reason;
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of a hundred photos.
    EXPECT_TRUE(photosOf(f) == before);
    EXPECT_FALSE(fs::exists(f.photos / kJournalName));
}

TEST(GeotagInPlace, PhotosBehindLinksAreLeftAlone) {
    CheckedFlight f(flight());
    const std::string linked = f.positions[0].name, target = f.positions[1].name;
    // The second name lies outside the photo folder, so only the file's link count can give it
    // away.
    fs::create_hard_link(f.photos / linked, f.root.path() / "second-name.jpg");
    fs::remove(f.photos / target);
    fs::copy_file(f.photos / f.positions[2].name, f.root.path() / "elsewhere.jpg");
    // The link leads to a copy of a good photo, so nothing but its being a link stands in the way
    // of tagging it.
    fs::create_symlink(f.root.path() / "elsewhere.jpg", f.photos / target);
    const auto elsewhere = readBytes(f.root.path() / "elsewhere.jpg");
    const CopyRun r = writeInPlace(f.positions, f.place(""), {});
    EXPECT_EQ(r.photos[0].reason, "it has more than one hard link (its other names would keep the old bytes)");
    EXPECT_EQ(r.photos[1].reason, "it is a symbolic link (its target would keep the old bytes or the link be replaced)");
    // 30 photos with a position, less the hard-linked one and the symbolic link.
    EXPECT_EQ(r.written(), 28);
    EXPECT_TRUE(fs::is_symlink(f.photos / target));
    EXPECT_EQ(readBytes(f.root.path() / "elsewhere.jpg"), elsewhere);
    // Had the photo been replaced by a rename, its two names would now hold different bytes.
    EXPECT_EQ(readBytes(f.root.path() / "second-name.jpg"), readBytes(f.photos / linked));
}

TEST(GeotagInPlace, UndoLeavesAChangedPhotoAndKeepsItsEntry) {
    CheckedFlight f(flight());
    const auto before = photosOf(f);
    writeInPlace(f.positions, f.place(""), {});
    const std::string changed = f.positions[5].name;
    std::string edited = readBytes(f.photos / changed);
    // One bit of the last byte is flipped: the length stays the same and the front of the file,
    // where the tags are, is untouched, so the change shows only in the content.
    edited.back() = static_cast<char>(edited.back() ^ 1);
    f.root.write("photos/" + changed, edited);
    const std::vector<UndoOutcome> undone = undoGeotagging(f.photos.string());
    int left = 0;
    for (const UndoOutcome& u : undone) {
        if (u.name == changed) {
            EXPECT_FALSE(u.restored);
            EXPECT_EQ(u.reason, "it changed since it was tagged; left as it is");
            ++left;
        } else {
            EXPECT_TRUE(u.restored) << u.name;
            EXPECT_EQ(readBytes(f.photos / u.name), before.at(u.name));
        }
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(readBytes(f.photos / changed), edited);
    const auto journal = readJournal(f.photos.string(), nullptr);
    ASSERT_TRUE(journal);
    // The 29 restored photos have left the journal; the changed one keeps its entry, and with it
    // the original segment.
    ASSERT_EQ(journal->size(), 1u);
    EXPECT_EQ(journal->front().name, changed);
}

// A journal whose records read well but whose original segment does not give the photo back
// (its hash before says so): that photo is left as it is, tagged, and its entry kept.
TEST(GeotagInPlace, UndoLeavesAPhotoTheJournalsSegmentDoesNotGiveBack) {
    CheckedFlight f(flight(), 100'000);
    const auto before = photosOf(f);
    writeInPlace(f.positions, f.place(""), {});
    std::vector<JournalEntry> journal = *readJournal(f.photos.string(), nullptr);
    const std::string wrong = journal[3].name;
    // The bit is flipped in the entry and the journal written anew by rewriteJournal, so the
    // record still reads well. Flipped in the file itself, it would count as damage and stop the
    // whole undo, not just this photo's.
    journal[3].segmentBefore[10] = static_cast<char>(journal[3].segmentBefore[10] ^ 0x20);
    ASSERT_TRUE(rewriteJournal(f.photos.string(), journal));
    const std::string tagged = readBytes(f.photos / wrong);
    for (const UndoOutcome& u : undoGeotagging(f.photos.string())) {
        if (u.name == wrong) {
            EXPECT_FALSE(u.restored);
            EXPECT_EQ(u.reason, "the journal's segment does not give the photo back; left as it is");
        } else {
            EXPECT_TRUE(u.restored) << u.name << ": " << u.reason;
            EXPECT_TRUE(readBytes(f.photos / u.name) == before.at(u.name)) << u.name;
        }
    }
    EXPECT_TRUE(readBytes(f.photos / wrong) == tagged);
    const auto kept = readJournal(f.photos.string(), nullptr);
    // Only the entry that could not be used remains, of 30.
    ASSERT_TRUE(kept && kept->size() == 1u);
    EXPECT_EQ(kept->front().name, wrong);
}

TEST(GeotagInPlace, MissingOrDamagedJournalTouchesNothing) {
    CheckedFlight f(flight());
    try {
        undoGeotagging(f.photos.string());
        ADD_FAILURE() << "no journal, yet undone";
    } catch (const Failure& e) {
        EXPECT_EQ(e.message(), "No geotagging journal in " + f.photos.string() + ": nothing to undo");
    }
    writeInPlace(f.positions, f.place(""), {});
    const auto tagged = photosOf(f);
    const fs::path journal = f.photos / kJournalName;
    const std::string good = readBytes(journal);
    // A record cut short at the end (a run killed while writing it) is no damage.
    f.root.write(std::string("photos/") + kJournalName, good.substr(0, good.size() - 100));
    // Cutting 100 bytes costs the last record and no other: 29 of 30 are read.
    EXPECT_EQ(readJournal(f.photos.string(), nullptr)->size(), 29u);
    // One place at the very start of the journal and one in the middle, where whole records follow
    // the damage, so it cannot pass for a cut-off end.
    for (const size_t at : {size_t{3}, good.size() / 2}) {
        std::string bad = good;
        // A '0' becomes '1' and anything else becomes '0', so the byte is sure to change.
        bad[at] = bad[at] == '0' ? '1' : '0';
        f.root.write(std::string("photos/") + kJournalName, bad);
        try {
            undoGeotagging(f.photos.string());
            ADD_FAILURE() << "a damaged journal was used";
        } catch (const Failure& e) {
            EXPECT_TRUE(e.message().starts_with("The geotagging journal of " + f.photos.string() + " is damaged (")) << e.message();
            EXPECT_TRUE(e.message().ends_with("): nothing was touched")) << e.message();
        }
        EXPECT_EQ(photosOf(f), tagged);
        // The refusal leaves the journal as it found it too, damage included.
        EXPECT_EQ(readBytes(journal), bad);
    }
}

TEST(GeotagInPlace, FileSizeLimitLeavesEveryPhotoWhole) {
    CheckedFlight f(flight(), 20'000);
    const auto before = photosOf(f);
    const auto message = testing::failureInChild(testing::fileSizeLimit(8192), [&] {
        const CopyRun r = writeInPlace(f.positions, f.place(""), {});
        // The run has to return with the reason in stopped. A Failure thrown by writeInPlace
        // itself would reach the parent as a message and fail the test there.
        if (r.written() != 0 || r.stopped.empty()) throw Failure("written " + std::to_string(r.written()));
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    EXPECT_EQ(photosOf(f), before);
    // Nothing was replaced, so no journal may stay behind either.
    EXPECT_FALSE(fs::exists(f.photos / kJournalName));
}

// A card that fills up part way (a small tmpfs of its own, in a child; filled by another file
// once the first batch of photos is replaced): the run stops, every photo is whole old or
// whole new, and the journal says which.
TEST(GeotagInPlace, FullDiskLeavesEachPhotoOldOrNew) {
    // 100 photos are more than the 64 after which the card is filled, so the run still has work
    // left when the space is gone.
    synth::Scenario s = flight();
    s.triggers = 100;
    CheckedFlight f(s, 10'000);
    const auto before = photosOf(f);
    const fs::path card = f.root.mkdir("card");
    const auto message = testing::failureInChild(
        [&] {
            // The child gets a mount namespace of its own, and making the mounts private keeps the
            // tmpfs from spreading to the parent's. It goes away with the child.
            return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", card.c_str(), "tmpfs", 0, "size=4m,nr_inodes=400") == 0;
        },
        [&] {
            for (const auto& [name, bytes] : before) std::ofstream(card / name, std::ios::binary) << bytes;
            CopyPlace place = f.place("");
            place.photoFolder = card.string();
            CopyProgress fill;
            fill.onPhoto = [&](int done, int) {
                // Called as photos are finished; the count 64 comes up once, when the first batch
                // has its new names.
                if (done != 64) return;
                std::ofstream ballast(card / "ballast", std::ios::binary);
                const std::string block(4096, 'b');
                // The bound only keeps the loop finite: 100'000 blocks of 4096 bytes are about 410
                // MB, on a tmpfs of 4 MB, so a failed write ends it long before.
                for (int i = 0; i < 100'000 && ballast.write(block.data(), block.size()); ++i) {
                }
            };
            const CopyRun r = writeInPlace(f.positions, place, {}, fill);
            if (r.written() != 64 || r.stopped.empty()) throw Failure("written " + std::to_string(r.written()));
            int tagged = 0;
            for (const PhotoPosition& p : f.positions) {
                const std::string now = readBytes(card / p.name), &old = before.at(p.name);
                if (now == old) continue;
                const std::optional<Tagging> t = tagPhoto(old, *gpsEntries(p.position, nullptr), false, nullptr);
                if (!t || !verifyTagged(old, *t, now, p.position).empty()) throw Failure(p.name + " is neither old nor new");
                ++tagged;
            }
            const auto journal = readJournal(card.string(), nullptr);
            // The journal may hold more entries than there are tagged photos, as it is written
            // before the photos are replaced. Fewer would mean a tagged photo with no way back.
            if (tagged != r.written() || !journal || static_cast<int>(journal->size()) < tagged) throw Failure("journal");
        });
    if (!message) GTEST_SKIP() << "no tmpfs mount in a namespace of its own here";
    EXPECT_EQ(*message, "");
}

TEST(GeotagInPlace, ReadOnlyFolderTouchesNothing) {
    CheckedFlight f(flight());
    const auto before = photosOf(f);
    const bool realMount = testing::readOnlyMountWorks(f.photos.string());
    const auto message = testing::failureInChild(testing::readOnlyFolder(f.photos.string(), realMount), [&] {
        // Zero written is not enough by itself: a Failure thrown by the run would leave a message,
        // and the parent expects an empty one.
        if (writeInPlace(f.positions, f.place(""), {}).written() != 0) throw Failure("written");
    });
    ::chmod(f.photos.c_str(), 0755);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    EXPECT_EQ(photosOf(f), before);
}

TEST(GeotagInPlace, KilledRunLeavesEachPhotoOldOrNewAndUndoRestoresAll) {
    CheckedFlight f(flight(), 200'000);
    const auto before = photosOf(f);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(writeInPlace(f.positions, f.place(""), {}).written(), 30);
    // The length of one complete run, used below as the longest delay before the kill, so that the
    // kills are spread from before the first write to about the end.
    const int us = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    undoGeotagging(f.photos.string());
    ASSERT_EQ(photosOf(f), before);
    // A fixed seed, so the delays are the same from one execution to the next; where in the run a
    // kill lands still depends on the machine.
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child leaves by _exit, so it neither goes on with the parent's loop nor runs the
            // parent's exit handlers.
            writeInPlace(f.positions, f.place(""), {});
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, us)(rng)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // Looked at only after waitpid, when the child can no longer write. Any count from 0 to 30
        // is fine, as the child may also have finished before the kill.
        const int tagged = expectOldOrNew(f, before);
        // Killed before its journal was written: not a photo touched.
        if (!fs::exists(f.photos / kJournalName)) {
            EXPECT_EQ(tagged, 0);
            continue;
        }
        // The journal can list photos that the killed run had not replaced yet; those must count
        // as restored as well. The undo also brings the originals back for the next round.
        for (const UndoOutcome& u : undoGeotagging(f.photos.string())) EXPECT_TRUE(u.restored) << u.name << ": " << u.reason;
        EXPECT_EQ(photosOf(f), before);
        EXPECT_FALSE(fs::exists(f.photos / kJournalName));
    }
}

TEST(GeotagInPlace, FileSystemsWhoseRenameIsNotSafeAfterACrash) {
    struct Case {
        const char* name;
        long type;
        bool safe;
    };
    // The numbers are what statfs gives as f_type on Linux. ext2 and ext3 share ext4's, so they
    // are told apart from vfat in the same way.
    for (const Case& c : {Case{"vfat", 0x4d44, false}, Case{"exfat", 0x2011BAB0, false}, Case{"fuseblk", 0x65735546, false},
                          Case{"ext4", 0xEF53, true}, Case{"tmpfs", 0x01021994, true}, Case{"btrfs", 0x9123683E, true},
                          Case{"xfs", 0x58465342, true}})
        EXPECT_EQ(renamesSafelyAfterCrash(c.type), c.safe) << c.name;
}

// A vfat image mounted from a file (where the kernel has vfat and loop devices): in place is
// refused before anything is read, and the photos stay as they are.
TEST(GeotagInPlace, VfatIsRefused) {
    CheckedFlight f(flight());
    const fs::path image = f.root.path() / "card.img", mnt = f.root.mkdir("card");
    // The image is made outside the child and needs no privileges; only mounting it does.
    if (std::system(("truncate -s 16M " + image.string() + " && mkfs.vfat " + image.string() + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no mkfs.vfat (dosfstools)";
    const std::string card = mnt.string();
    const auto message = testing::failureInChild(
        [&] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   std::system(("mount -o loop " + image.string() + " " + card + " 2>/dev/null").c_str()) == 0;
        },
        [&] {
            for (const PhotoPosition& p : f.positions) fs::copy_file(f.photos / p.name, mnt / p.name);
            // Read before the attempt, to show that the refusal came before any write to the card.
            const auto before = readBytes(mnt / f.positions[0].name);
            CopyPlace place = f.place("");
            place.photoFolder = card;
            try {
                writeInPlace(f.positions, place, {});
            } catch (const Failure& e) {
                // The state of the card is checked first, then the refusal is thrown on, because
                // its text is what the parent compares. Were nothing refused, the message would be
                // empty and that comparison would fail.
                if (readBytes(mnt / f.positions[0].name) != before || fs::exists(mnt / kJournalName)) throw Failure("touched");
                throw;
            }
        });
    if (!message) GTEST_SKIP() << "no vfat mount from a file here (kernel module or loop devices missing)";
    EXPECT_EQ(*message, "The photo folder " + card +
                            " is on a file system (vfat, exfat or fuseblk) whose rename over a file is not safe after a crash: "
                            "tag copies with --geotag-to instead");
}

}  // namespace
}  // namespace morvane::geotag
