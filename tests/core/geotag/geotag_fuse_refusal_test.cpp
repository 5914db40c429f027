// The refusal of the file systems whose rename over a file is not safe after a crash, on a
// real mount of this kernel: a FUSE file system that the test serves itself (the kernel here
// has no vfat; FUSE's statfs answers with the type that fuseblk's does). The tagging in place,
// its dry run and the undo are refused by the photo folder's statfs alone: nothing else is
// asked of the file system, not a photo looked up, not the journal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/failures.h"
#include "core/geotag/in_place_runner.h"
#include "tests/support/faults_child.h"
#include "tests/support/geotag_flight.h"

namespace morvane::geotag {
namespace {

// An empty FUSE file system mounted at a folder, served on a thread of its own: it answers
// the handshake, statfs and the root's attributes, refuses everything else (ENOSYS) and
// keeps the operations it was asked for.
class EmptyFuse {
public:
    bool mount(const std::string& at) {
        at_ = at;
        fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return false;
        const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=" + std::to_string(::geteuid()) +
                                    ",group_id=" + std::to_string(::getegid());
        if (::mount("morvane-test", at.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) return false;
        mounted_ = true;
        server_ = std::thread([this] { serve(); });
        return true;
    }

    ~EmptyFuse() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);  // the server's next read then fails
        if (server_.joinable()) server_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    std::set<uint32_t> asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    void reply(uint64_t unique, int error, const void* body, size_t size) {
        std::vector<char> out(sizeof(fuse_out_header) + size);
        const fuse_out_header head{static_cast<uint32_t>(out.size()), error, unique};
        std::memcpy(out.data(), &head, sizeof head);
        if (size) std::memcpy(out.data() + sizeof head, body, size);
        if (::write(fd_, out.data(), out.size()) < 0) {
            // The kernel no longer waits for it (the request was interrupted).
        }
    }

    void serve() {
        std::vector<char> in(FUSE_MIN_READ_BUFFER + (1 << 20));
        for (;;) {
            const ssize_t n = ::read(fd_, in.data(), in.size());
            if (n < 0 && (errno == EINTR || errno == ENOENT)) continue;
            if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) return;  // unmounted
            fuse_in_header head;
            std::memcpy(&head, in.data(), sizeof head);
            {
                const std::lock_guard lock(mutex_);
                asked_.insert(head.opcode);
            }
            switch (head.opcode) {
            case FUSE_INIT: {
                fuse_init_out o{};
                o.major = FUSE_KERNEL_VERSION;
                o.minor = FUSE_KERNEL_MINOR_VERSION;
                o.max_write = 4096;
                reply(head.unique, 0, &o, sizeof o);
                break;
            }
            case FUSE_STATFS: {
                fuse_statfs_out o{};
                o.st.bsize = o.st.frsize = 4096;
                o.st.namelen = 255;
                reply(head.unique, 0, &o, sizeof o);
                break;
            }
            case FUSE_GETATTR: {
                fuse_attr_out o{};
                o.attr.ino = FUSE_ROOT_ID;
                o.attr.mode = S_IFDIR | 0755;
                o.attr.nlink = 2;
                reply(head.unique, 0, &o, sizeof o);
                break;
            }
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET: break;  // no answer expected
            default: reply(head.unique, -ENOSYS, nullptr, 0);
            }
        }
    }

    std::string at_;
    int fd_ = -1;
    bool mounted_ = false;
    std::thread server_;
    std::mutex mutex_;
    std::set<uint32_t> asked_;
};

TEST(GeotagInPlace, FuseIsRefusedByItsStatfsAlone) {
    synth::Scenario s;
    s.triggers = 5;
    testing::CheckedFlight f(s);
    const std::string card = f.root.mkdir("card").string();
    std::optional<EmptyFuse> fuse;  // made in the child, in a mount namespace of its own
    const auto message = testing::failureInChild(
        [&] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   fuse.emplace().mount(card);
        },
        [&] {
            CopyPlace place = f.place("");
            place.photoFolder = card;
            const auto refusal = [](const auto& call) {
                try {
                    call();
                } catch (const Failure& e) {
                    return e.message();
                }
                return std::string("not refused");
            };
            const std::string expected = "The photo folder " + card +
                                         " is on a file system (vfat, exfat or fuseblk) whose rename over a file is not safe "
                                         "after a crash: tag copies with --geotag-to instead";
            for (const std::string& got : {refusal([&] { planInPlace(f.positions, place, {}); }),
                                           refusal([&] { writeInPlace(f.positions, place, {}); }),
                                           refusal([&] { undoGeotagging(card); })})
                if (got != expected) throw Failure(got);
            const std::set<uint32_t> asked = fuse->asked();
            fuse.reset();
            if (!asked.count(FUSE_STATFS)) throw Failure("its statfs was never asked");
            for (const uint32_t op : asked)
                if (op != FUSE_INIT && op != FUSE_STATFS && op != FUSE_GETATTR)
                    throw Failure("the file system was asked for operation " + std::to_string(op));
        });
    if (!message) GTEST_SKIP() << "no FUSE mount here (no /dev/fuse, or no mount namespace of our own)";
    EXPECT_EQ(*message, "");
}

}  // namespace
}  // namespace morvane::geotag
