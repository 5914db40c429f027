#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/failures.h"
#include "core/platform/input_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

std::string readAll(ByteSource& s, size_t chunk) {
    std::string out;
    std::string buf(chunk, '\0');
    while (const size_t n = s.read(buf.data(), buf.size())) out.append(buf, 0, n);
    return out;
}

int openCode(const std::string& path) {
    try {
        InputFile f(path);
    } catch (const EInOutError& e) {
        return e.code();
    }
    return 0;
}

class InputFileOnDisk : public ::testing::Test {
protected:
    testing::TempFolder tmp;
};

TEST_F(InputFileOnDisk, ReadsEveryByteInOrder) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 7);
    tmp.write("flight.log", bytes);
    InputFile f(tmp.dir() + "flight.log");
    EXPECT_EQ(readAll(f, 1000), bytes);
    char c;
    EXPECT_EQ(f.read(&c, 1), 0u);  // and stays at the end
}

// Names are opened by their exact bytes, whatever the code page can hold of them; a name
// that differs only where the code page would put "?" is another file.
TEST_F(InputFileOnDisk, OpensANameByItsExactBytes) {
    for (const std::string name : {"航测/日志.log", "한.log", "jörg/été.log", "飞行😀.log"}) {
        tmp.mkdir(std::filesystem::path(name).parent_path().string());
        tmp.write(name, "CAM " + name);
        InputFile f(tmp.dir() + name);
        EXPECT_EQ(readAll(f, 64), "CAM " + name);
    }
    tmp.write("?.log", "wrong file");
    EXPECT_EQ(openCode(tmp.dir() + "한국.log"), 2);
}

TEST_F(InputFileOnDisk, FollowsALink) {
    tmp.write("real.log", "CAM");
    std::filesystem::create_symlink(tmp.path() / "real.log", tmp.path() / "link.log");
    InputFile f(tmp.dir() + "link.log");
    EXPECT_EQ(readAll(f, 16), "CAM");
}

// Running as root, permission bits do not refuse an open, so "access denied" is met here
// through a folder; ENOTDIR comes from a path under a plain file.
TEST_F(InputFileOnDisk, RefusalsCarryTheirCodes) {
    tmp.write("plain.log");
    tmp.mkdir("folder.log");
    EXPECT_EQ(openCode(tmp.dir() + "missing.log"), 2);
    EXPECT_EQ(openCode(tmp.dir() + "plain.log/x.log"), 3);
    EXPECT_EQ(openCode(tmp.dir() + "folder.log"), 5);
    EXPECT_EQ(openCode(tmp.dir() + std::string(300, 'x')), 206);
    EXPECT_EQ(openCode(""), 2);
    // A "?" is a character of the name like any other.
    EXPECT_EQ(openCode(tmp.dir() + "??.log"), 2);
    std::filesystem::create_symlink(tmp.path() / "loop", tmp.path() / "loop");
    EXPECT_EQ(openCode(tmp.dir() + "loop"), 40);  // ELOOP keeps its number
}

// A FIFO chosen as the log must not hold the window for ever waiting for a writer; the
// child dies of its alarm (exit 114) if the open blocks.
TEST_F(InputFileOnDisk, FifoNeitherBlocksTheOpenNorLosesWhatIsWritten) {
    ASSERT_EQ(::mkfifo((tmp.path() / "pipe.log").c_str(), 0600), 0);
    const std::string path = tmp.dir() + "pipe.log";
    EXPECT_EQ(testing::runInChild([&] {
                  ::alarm(10);
                  InputFile f(path);
                  return readAll(f, 64).empty() ? 0 : 1;
              }),
              0);
    EXPECT_EQ(testing::runInChild([&] {
                  ::alarm(10);
                  InputFile f(path);
                  const int w = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (w < 0 || ::write(w, "CAM,1\n", 6) != 6) return 2;
                  ::close(w);
                  return readAll(f, 64) == "CAM,1\n" ? 0 : 1;
              }),
              0);
}

// The open's O_NONBLOCK must not stay on the log: a writer that is still writing would make
// the read fail ("I/O error 11") instead of waiting for what it writes.
TEST_F(InputFileOnDisk, FifoReadWaitsForAWriterThatIsSlow) {
    ASSERT_EQ(::mkfifo((tmp.path() / "pipe.log").c_str(), 0600), 0);
    const std::string path = tmp.dir() + "pipe.log";
    EXPECT_EQ(testing::runInChild([&] {
                  ::alarm(10);
                  InputFile f(path);
                  const int w = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (w < 0) return 2;
                  std::thread writer([w] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(100));
                      if (::write(w, "CAM,1\n", 6) != 6) ::_exit(3);
                      ::close(w);
                  });
                  std::string got;
                  try {
                      got = readAll(f, 64);
                  } catch (const EInOutError& e) {
                      got = "error " + std::to_string(e.code());
                  }
                  writer.join();
                  return got == "CAM,1\n" ? 0 : 1;
              }),
              0);
}

}  // namespace
}  // namespace morvane
