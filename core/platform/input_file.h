#pragma once
// The log opened for reading (an existing file only, never created) and read in blocks;
// each failure raised as the EInOutError that the user sees.
#include <cstddef>
#include <cstdint>
#include <string>

namespace morvane {

// Something that yields bytes in order: the log file, or a test's stand-in.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buf; 0 at the end. Throws EInOutError when the read fails.
    virtual size_t read(char* buf, size_t size) = 0;
    // How many bytes it expects to yield, 0 when it cannot tell; a hint for reserving
    // memory, never a promise (a file may grow or shrink while it is read).
    virtual size_t sizeHint() const { return 0; }
    // Whether readAt works: a regular file does, a FIFO or a device does not.
    virtual bool readsAt() const { return false; }
    // Up to size bytes from offset into buf, wherever read() stands; 0 at the end. Only where
    // readsAt(). Throws EInOutError when the read fails.
    virtual size_t readAt(int64_t offset, char* buf, size_t size);
};

class InputFile : public ByteSource {
public:
    // Opens the file by its native path for reading; throws EInOutError with the code of the
    // failure. A folder cannot be read as a log: it is refused with code 5, access denied.
    explicit InputFile(const std::string& nativePath);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    size_t read(char* buf, size_t size) override;
    size_t sizeHint() const override { return size_; }
    bool readsAt() const override { return regular_; }
    size_t readAt(int64_t offset, char* buf, size_t size) override;

private:
    int fd_ = -1;
    size_t size_ = 0;
    bool regular_ = false;
};

}  // namespace morvane
