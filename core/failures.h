#pragma once
// The failures that reach the user. Each carries its message as code page 936 bytes;
// the application's exception handler shows it in the error box (errorBoxText adds the
// full stop). The core catches them only to clean up and throw them on.
#include <exception>
#include <string>
#include <string_view>

namespace morvane {

class Failure : public std::exception {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    // A text in the shown language for the window, beside the one that the command line
    // prints whatever the language (scripts read it).
    Failure(std::string shown, std::string commandLine)
        : message_(std::move(shown)), commandLine_(std::move(commandLine)), ownCommandLine_(true) {}
    const std::string& message() const noexcept { return message_; }
    // What the command line prints (code page 936): the message unless it has its own.
    const std::string& commandLineMessage() const noexcept { return ownCommandLine_ ? commandLine_ : message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The file that the failure concerns, as it is shown (code page 936), when the message
    // does not name it; empty otherwise.
    const std::string& file() const noexcept { return file_; }
    void setFile(std::string file) { file_ = std::move(file); }

private:
    std::string message_;
    std::string commandLine_;
    bool ownCommandLine_ = false;
    std::string file_;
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

// A failure whose text ends in the name of a file. The message names it in the code page
// (the error box's form); the native path stays with it, so that the command line can name
// the file as the user gave it.
class FileFailure : public Failure {
public:
    FileFailure(std::string_view text, const std::string& nativePath);
    // With the window's text in the shown language (Chinese given in UTF-8); text is the
    // command line's.
    FileFailure(std::string_view text, std::string_view chinese, const std::string& nativePath);
    const std::string& nativePath() const noexcept { return nativePath_; }
    // The same text naming the file as shown.
    std::string textNaming(std::string_view shownPath) const { return text_ + std::string(shownPath); }

private:
    std::string text_;
    std::string nativePath_;
};

// "Cannot create file %s"
class EFCreateError : public FileFailure {
public:
    explicit EFCreateError(const std::string& nativePath);
};

// "Cannot list the photo folder %s": a folder that does not exist or cannot be read is no
// empty folder to the commands that pair photos.
class EFolderListError : public FileFailure {
public:
    explicit EFolderListError(const std::string& nativePath);
};

// "Stream write error"
class EWriteError : public Failure {
public:
    EWriteError();
};

// "Unable to write to %s"
class EIniFileException : public FileFailure {
public:
    explicit EIniFileException(const std::string& nativePath);
};

// The program's own folder could not be found; the reason follows the fixed text. Nothing
// may be read or written beside a program whose folder is unknown.
class EProgramFolderError : public Failure {
public:
    explicit EProgramFolderError(const std::string& reason);
};

// A keyword with a character that code page 936 cannot hold: it could only match as "?".
class EKeywordError : public Failure {
public:
    EKeywordError();
};

// A text in the shown language as code page 936: the Chinese (UTF-8) converted, or the
// English (ASCII) as it is.
std::string shownText(std::string_view chinese, std::string_view english);

// The message of an EInOutError with this code.
std::string inOutErrorMessage(int code);

// The text of the error box: the message with a full stop added when its last character
// sorts above "." (a double-byte character always does), then the file, if any, on a line
// of its own.
std::string errorBoxText(const std::string& message, const std::string& file = {});

}  // namespace morvane
