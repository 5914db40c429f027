#include "core/failures.h"

#include "core/platform/codec.h"

namespace morvane {

std::string inOutErrorMessage(int code) {
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code) : Failure(inOutErrorMessage(code)), code_(code) {}

EFCreateError::EFCreateError(const std::string& path) : Failure("Cannot create file " + path) {}

EWriteError::EWriteError() : Failure("Stream write error") {}

EIniFileException::EIniFileException(const std::string& path) : Failure("Unable to write to " + path) {}

namespace {

std::string withFullStop(const std::string& message) {
    if (message.empty()) return message;
    // The last character is double-byte when its lead byte starts a pair; such a character
    // always sorts above ".".
    const bool lastIsDoubleByte = lastCharIsDoubleByte(message);
    const auto last = static_cast<unsigned char>(message.back());
    if (lastIsDoubleByte || last > static_cast<unsigned char>('.')) return message + ".";
    return message;
}

}  // namespace

EKeywordNotInCodePage::EKeywordNotInCodePage()
    : Failure("The keyword holds a character that code page 936 cannot represent") {}

std::string errorBoxText(const std::string& message, const std::string& file) {
    std::string text = withFullStop(message);
    if (!file.empty()) text += "\r\n" + file;
    return text;
}

}  // namespace morvane
