#pragma once
// The failures that reach the user. Each carries its message as code page 936 bytes;
// the application's exception handler shows it in the error box (errorBoxText adds the
// full stop). The core catches them only to clean up and throw them on.
#include <exception>
#include <string>

namespace morvane {

class Failure : public std::exception {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A file could not be opened or read. The code is the number shown in "I/O error n" and the
// other texts of the table in platform/error_codes.h.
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

// The message of an EInOutError with this code.
std::string inOutErrorMessage(int code);

// The text of the error box: the message with a full stop added when its last character
// sorts above "." (a double-byte character always does).
std::string errorBoxText(const std::string& message);

}  // namespace morvane
