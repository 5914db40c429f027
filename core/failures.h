#pragma once
// The failures that reach the user. Each carries its message as code page 936 bytes;
// the application's exception handler shows it in the error box (errorBoxText adds the
// full stop). Nothing in the core catches these except where a rule says so.
#include <exception>
#include <string>

namespace morvane {

class Failure : public std::exception {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The file that the failure concerns, as it is shown (code page 936), when the message
    // does not name it; empty otherwise.
    const std::string& file() const noexcept { return file_; }
    void setFile(std::string file) { file_ = std::move(file); }

private:
    std::string message_;
    std::string file_;
};

// A file could not be opened or read. The code is Windows-style (see platform/error_codes.h).
class EInOutError : public Failure {
public:
    explicit EInOutError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// "Cannot create file %s"
class EFCreateError : public Failure {
public:
    explicit EFCreateError(const std::string& path);
};

// "Stream write error"
class EWriteError : public Failure {
public:
    EWriteError();
};

// "Unable to write to %s"
class EIniFileException : public Failure {
public:
    explicit EIniFileException(const std::string& path);
};

// A keyword with a character that the code page cannot hold: matched as "?", it would
// keep the wrong lines.
class EKeywordNotInCodePage : public Failure {
public:
    EKeywordNotInCodePage();
};

// The message of an EInOutError with this code.
std::string inOutErrorMessage(int code);

// The text of the error box: the message with a full stop added when its last character
// sorts above "." (a double-byte character always does), then the file, if any, on a line
// of its own.
std::string errorBoxText(const std::string& message, const std::string& file = {});

}  // namespace morvane
