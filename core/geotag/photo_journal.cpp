/*
 * Turns journal entries into lines of text that carry their own check, reads them back, and keeps
 * the journal file of a folder on disk. Appending parses what is there first, because the parse
 * also finds where the last whole record ends and so where new ones may start. Creating and
 * rewriting go through NewFile instead, so the journal's name passes from the old content to the
 * new in one step. appendJournal has to succeed before a photo it describes is touched.
 */
#include "core/geotag/photo_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "core/geotag/content_hash.h"
#include "core/geotag/photo_file.h"

namespace morvane::geotag {
namespace {

// parse demands this line exactly, line end included, so an empty file counts as damaged and not
// as a journal without records.
constexpr std::string_view kHeader = "morvane geotag journal 1\n";

std::string pathOf(const std::string& folder) { return (folder.ends_with('/') ? folder : folder + "/") + kJournalName; }

// Names and segments can hold spaces, line ends or zero bytes, which would break a record into
// wrong fields; as hex they cannot. "a b" becomes 612062, and an empty string becomes "-".
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s.empty() ? "-" : s;
}

// Undoes hex, so only lower-case digits pass. After a false return, out may hold the bytes decoded
// so far.
bool unhex(std::string_view text, std::string& out) {
    out.clear();
    if (text == "-") return true;
    if (text.size() % 2) return false;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int v = 0;
        for (const char c : text.substr(i, 2)) {
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            // "4a" gives 4, then 4 * 16 + 10 = 74.
            v = v * 16 + d;
        }
        out += static_cast<char>(v);
    }
    return true;
}

// Eleven fields with one space between them; parseRecord relies on this order and count.
std::string recordOf(const JournalEntry& e) {
    std::string r = "P " + std::to_string(e.run) + " " + hex(e.name) + " " + std::to_string(e.sizeBefore) + " " +
                    hashText(e.hashBefore) + " " + std::to_string(e.sizeAfter) + " " + hashText(e.hashAfter) + " " +
                    std::to_string(e.segmentAt) + " " + std::to_string(e.segmentAfter) + " " + hex(e.segmentBefore);
    // The check covers the text up to but not including the space before it.
    return r + " " + hashText(contentHash(r)) + "\n";
}

// The whole field must be digits that fit: an empty field, a sign, "12x" or a value past 64 bits
// fails.
bool number(std::string_view s, uint64_t& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// One record line (without its line end); false when it does not read or its check fails.
bool parseRecord(std::string_view line, JournalEntry& e) {
    std::vector<std::string_view> f;
    // With <= a trailing space still yields a last, empty field, and two spaces in a row yield one
    // between them, so stray separators change the count tested below.
    for (size_t at = 0; at <= line.size();) {
        const size_t sp = line.find(' ', at);
        const size_t end = sp == std::string_view::npos ? line.size() : sp;
        f.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (f.size() != 11 || f[0] != "P") return false;
    uint64_t check = 0, run = 0;
    // 17 is the space and the 16 characters of the check. Testing it first means that e is filled
    // only from a line whose check holds.
    if (!parseHashText(f[10], check) || contentHash(line.substr(0, line.size() - 17)) != check) return false;
    // The run's range is tested before it is narrowed to int. The assignment comes last and yields
    // true through the comma.
    return number(f[1], run) && run > 0 && run < 1'000'000 && unhex(f[2], e.name) && !e.name.empty() &&
           number(f[3], e.sizeBefore) && parseHashText(f[4], e.hashBefore) && number(f[5], e.sizeAfter) &&
           parseHashText(f[6], e.hashAfter) && number(f[7], e.segmentAt) && number(f[8], e.segmentAfter) &&
           unhex(f[9], e.segmentBefore) && (e.run = static_cast<int>(run), true);
}

// The entries and where the last whole record ends; nullopt when damaged.
std::optional<std::vector<JournalEntry>> parse(std::string_view text, size_t& validEnd, std::string* problem) {
    if (!text.starts_with(kHeader)) {
        if (problem) *problem = "it does not begin as a geotagging journal";
        return std::nullopt;
    }
    std::vector<JournalEntry> entries;
    size_t at = kHeader.size();
    // Moves on only past accepted records. With the 25-byte header, one record of 200 bytes and 60
    // bytes of a cut one, it ends at 225, and appendJournal truncates there.
    validEnd = at;
    int line = 1;
    while (at < text.size()) {
        ++line;
        const size_t nl = text.find('\n', at);
        JournalEntry e;
        const bool ok = nl != std::string_view::npos && parseRecord(text.substr(at, nl - at), e);
        // A last line without its line end is a record cut short by a killed run, which
        // had not touched any photo of it yet; any other line that fails is damage.
        if (nl == std::string_view::npos) break;
        if (!ok) {
            if (problem) *problem = "line " + std::to_string(line) + " is damaged";
            return std::nullopt;
        }
        entries.push_back(std::move(e));
        at = nl + 1;
        validEnd = at;
    }
    return entries;
}

// The flush comes before the rename, so the journal's name never stands for content that was not
// flushed. If a step fails before that, the old journal stays as it was.
bool writeWhole(const std::string& folder, std::string_view text) {
    NewFile f(folder, 0644);
    if (!f.ok() || !f.write({text}) || !f.flush()) return errno = f.error(), false;
    if (!f.publish(kJournalName, true)) return errno = f.error(), false;
    syncFolder(folder);
    return true;
}

}  // namespace

// A last line cut short is left out of the result without a problem being reported; the file
// itself is not changed here.
std::optional<std::vector<JournalEntry>> readJournal(const std::string& folder, std::string* problem, bool* missing) {
    if (missing) *missing = false;
    std::string text;
    if (!readWholeFile(pathOf(folder), text)) {
        if (missing) *missing = errno == ENOENT;
        if (problem) *problem = errno == ENOENT ? "there is no geotagging journal" : "the journal cannot be read";
        return std::nullopt;
    }
    size_t validEnd = 0;
    return parse(text, validEnd, problem);
}

bool appendJournal(const std::string& folder, const std::vector<JournalEntry>& entries) {
    std::string records;
    for (const JournalEntry& e : entries) records += recordOf(e);
    std::string text;
    if (!readWholeFile(pathOf(folder), text)) {
        if (errno != ENOENT) return false;
        return writeWhole(folder, std::string(kHeader) + records);
    }
    size_t validEnd = 0;
    // Nothing is added to a damaged journal: the caller gets EINVAL and the file stays as it is.
    if (!parse(text, validEnd, nullptr)) return errno = EINVAL, false;
    const int fd = ::open(pathOf(folder).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A record cut short by a killed run goes first: nothing depends on it.
    bool ok = ::ftruncate(fd, static_cast<off_t>(validEnd)) == 0 && ::lseek(fd, 0, SEEK_END) >= 0;
    std::string_view left = records;
    // write may take only part of the records, so the rest is offered again. If it fails midway,
    // the piece of a record left at the end is dropped by the next append.
    while (ok && !left.empty()) {
        const ssize_t n = ::write(fd, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else left.remove_prefix(static_cast<size_t>(n));
    }
    ok = ok && ::fsync(fd) == 0;
    // close may overwrite errno, which the caller needs from the step that failed.
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

bool rewriteJournal(const std::string& folder, const std::vector<JournalEntry>& entries) {
    if (entries.empty()) {
        // A journal that is already gone counts as removed.
        if (::unlink(pathOf(folder).c_str()) != 0 && errno != ENOENT) return false;
        syncFolder(folder);
        return true;
    }
    std::string text(kHeader);
    for (const JournalEntry& e : entries) text += recordOf(e);
    return writeWhole(folder, text);
}

}  // namespace morvane::geotag
