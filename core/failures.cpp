/*
 * Builds the messages that failures carry, from the fixed text tables, and the final text of the
 * error box. Failures with a Chinese text hold two messages, one in the shown language and one in
 * English for the command line; the others hold a single message for both. The language is read
 * when the failure is constructed, so a later switch leaves an existing message as it was.
 */
#include "core/failures.h"

#include "core/error_texts.h"
#include "core/language.h"
#include "core/platform/codec.h"
#include "core/platform/native_path.h"

namespace morvane {

// Code 5 gives "File access denied"; 32 has no row in the text table and gives "I/O error 32".
std::string inOutErrorMessage(int code) {
    for (const InOutText& t : kInOutTexts)
        if (t.code == code) return std::string(t.text);
    return std::string(kInOutErrorPrefix) + std::to_string(code);
}

EInOutError::EInOutError(int code) : Failure(inOutErrorMessage(code)), code_(code) {}

FileFailure::FileFailure(std::string_view text, const std::string& nativePath)
    : Failure(std::string(text) + pathText(nativePath)), text_(text), nativePath_(nativePath) {}

// text_ keeps the English even when the window shows Chinese, so textNaming always builds on the
// command line's wording.
FileFailure::FileFailure(std::string_view text, std::string_view chinese, const std::string& nativePath)
    : Failure(shownText(chinese, text) + pathText(nativePath), std::string(text) + pathText(nativePath)),
      text_(text),
      nativePath_(nativePath) {}

EFCreateError::EFCreateError(const std::string& nativePath) : FileFailure(kCannotCreateFile, nativePath) {}

EWriteError::EWriteError() : Failure(std::string(kStreamWriteError)) {}

EFolderListError::EFolderListError(const std::string& nativePath)
    : FileFailure(kCannotListFolder, kCannotListFolderChinese, nativePath) {}

EIniFileException::EIniFileException(const std::string& nativePath) : FileFailure(kUnableToWriteTo, nativePath) {}

EProgramFolderError::EProgramFolderError(const std::string& reason)
    : Failure(shownText(kNoProgramFolderChinese, kNoProgramFolder) + reason, std::string(kNoProgramFolder) + reason) {}

EKeywordError::EKeywordError()
    : Failure(shownText(kKeywordNotInCodePageChinese, kKeywordNotInCodePage), std::string(kKeywordNotInCodePage)) {}

std::string shownText(std::string_view chinese, std::string_view english) {
    return shownLanguage() == Language::Chinese ? utf8ToCp936(chinese) : std::string(english);
}

namespace {

std::string withFullStop(const std::string& message) {
    if (message.empty()) return message;
    // The last character is double-byte when its lead byte starts a pair; such a character
    // always sorts above ".".
    const bool lastIsDoubleByte = lastCharIsDoubleByte(message);
    // Read as unsigned because a byte from 0x80 up would be negative in a signed char and compare
    // below the full stop.
    const auto last = static_cast<unsigned char>(message.back());
    // "I/O error 32" gains a stop, since digits sort above it; a message ending in "." or ")"
    // stays unchanged.
    if (lastIsDoubleByte || last > static_cast<unsigned char>('.')) return message + ".";
    return message;
}

}  // namespace

std::string errorBoxText(const std::string& message, const std::string& file) {
    std::string text = withFullStop(message);
    if (!file.empty()) text += "\r\n" + file;
    return text;
}

}  // namespace morvane
