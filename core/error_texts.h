#pragma once
// The one table of failure codes and texts: the EInOutError messages by code, the errno
// rows that give those codes, and the fixed texts of the other failures. The failures, the
// command line and the tests all read them here.
#include <array>
#include <cerrno>
#include <string_view>

namespace morvane {

struct InOutText {
    int code;
    std::string_view text;
};

// The codes with a message of their own; any other code n reads "I/O error n".
inline constexpr std::array<InOutText, 7> kInOutTexts{{
    {2, "File not found"},
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {106, "Invalid numeric input"},
}};

inline constexpr std::string_view kInOutErrorPrefix = "I/O error ";

struct ErrnoCode {
    int err;
    int code;
};

// errno to the Windows-style code of a failed open or read.
inline constexpr std::array<ErrnoCode, 13> kErrnoCodes{{
    {ENOENT, 2},
    {ENOTDIR, 3},
    {EMFILE, 4},
    {ENFILE, 4},
    {EACCES, 5},
    {EPERM, 5},
    {EISDIR, 5},
    {EROFS, 5},
    {ETXTBSY, 32},
    {EBUSY, 32},
    {ENOSPC, 112},
    {ENAMETOOLONG, 206},
    {EIO, 1117},
}};

inline constexpr int kInvalidNameCode = 123;  // a name that code page 936 cannot represent

// Where a raw errno n would be taken for one of the codes above, it is shown as this + n.
inline constexpr int kRawErrnoOffset = 10000;

// Whether code already means a failure of its own: one with a text, one that a row of
// kErrnoCodes gives, or the invalid name.
constexpr bool isReservedCode(int code) {
    if (code == kInvalidNameCode) return true;
    for (const InOutText& t : kInOutTexts)
        if (t.code == code) return true;
    for (const ErrnoCode& e : kErrnoCodes)
        if (e.code == code) return true;
    return false;
}

// The fixed texts of the failures that name a file (the path follows) or none.
inline constexpr std::string_view kCannotCreateFile = "Cannot create file ";
inline constexpr std::string_view kUnableToWriteTo = "Unable to write to ";
inline constexpr std::string_view kStreamWriteError = "Stream write error";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kIsASocket = "is a socket, not a file";
inline constexpr std::string_view kCannotListFolder = "Cannot list the photo folder ";
inline constexpr std::string_view kNamesWithLineBreaks = "Photo names with a line break cannot stand in a line: ";
inline constexpr std::string_view kNoProgramFolder = "Cannot find the program's folder: ";
inline constexpr std::string_view kKeywordNotInCodePage =
    "The keyword holds a character that code page 936 cannot represent";

// The Chinese of those of our own texts above that the window shows (UTF-8); the command line
// keeps the English. The system's texts (the EInOutError ones, "Cannot create file",
// "Stream write error", "Unable to write to") are the same in both languages.
inline constexpr std::string_view kCannotListFolderChinese = "无法列出照片文件夹 ";
inline constexpr std::string_view kNamesWithLineBreaksChinese = "含有换行符的照片名无法写在一行中：";
inline constexpr std::string_view kNoProgramFolderChinese = "找不到程序所在的文件夹：";
inline constexpr std::string_view kKeywordNotInCodePageChinese = "关键词含有代码页936无法表示的字符";

}  // namespace morvane
