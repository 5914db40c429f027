#pragma once
// The walk over a binary log's messages: the per-type table that its FMT messages build, the
// damage rule, the lines kept and counted. The one walk reads a whole log from its start;
// the read in parts runs a walk per part, each from a state of the walk (an offset, the types
// known there, whether it stands in damage), and compares states where the parts meet.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/flightlog/compiled_format.h"
#include "core/flightlog/log_lines.h"
#include "core/flightlog/message_format.h"

namespace morvane {

// Longer than any message (a length is one byte), so a message never runs past the bytes
// walked while more of the file is to come.
constexpr size_t kBinaryLookAhead = 256;
// The FMT message's length: the first message of a log is the FMT of FMT.
constexpr size_t kBinaryFmtLength = 89;

// Whether the first bytes of a log (at least kBinaryFmtLength of them) are a valid FMT of FMT.
bool startsBinaryLog(const unsigned char* p, size_t size);

// The types known at some point of a walk: what the FMT messages read so far say, compiled
// for the walk under one selection.
struct BinaryTypes {
    enum class Keep : uint8_t { Never, Always, ByText };
    struct Entry {
        CompiledFormat format;
        Keep keep = Keep::Never;
    };
    // What an FMT said of a type, all that its entry is made from: two walks whose raw
    // definitions are equal walk the same bytes alike.
    struct Raw {
        uint8_t length = 0;  // 0: not defined
        std::array<char, 4> name{};
        std::array<char, 16> format{};
        bool operator==(const Raw&) const = default;
    };
    static constexpr uint16_t kPassOver = 0x100;
    // Per type, its length (0 while unknown) and whether its messages are lines that the
    // selection never keeps.
    std::array<uint16_t, 256> quick{};
    std::array<Entry, 256> entries{};
    std::array<Raw, 256> raw{};

    bool sameAs(const BinaryTypes& other) const { return raw == other.raw; }
};

class BinaryScanner {
public:
    // At a log's start: only the FMT of FMT is known (it defines itself).
    BinaryScanner(LineSelection sel, const ReadProgress& onProgress, FmtCatalogue* formats, size_t sizeHint);
    // From a state of another walk under the same selection: the types it knew there, and
    // whether it stood in damage. Tells no progress. keptRoom: a text whose room the kept
    // lines take (its bytes are dropped).
    BinaryScanner(LineSelection sel, const BinaryTypes& types, bool inDamage, FmtCatalogue* formats, size_t sizeHint,
                  std::string keptRoom = {});

    // Walks [base, base + avail) as far as it can decide, or up to the first position at or
    // past stop; returns where it stopped. When more bytes may follow (!atEnd), it stops
    // kBinaryLookAhead bytes before the end. A run of damage that reaches stop is cut there
    // (the walk goes on from there alike, as from a block's end).
    size_t walk(const unsigned char* base, size_t avail, bool atEnd, size_t stop = std::numeric_limits<size_t>::max());

    // The usual messages of two walks side by side: each message's length waits on the load
    // of its type, and the next message on its length, so that one walk keeps a core waiting;
    // two keep it busy. Each walks on from pos through the messages that its selection passes
    // over, while it stands before whole (where a message of any length is whole in its
    // bytes); returns where either does not, both having walked alike.
    static void walkPair(BinaryScanner& a, const unsigned char* baseA, size_t& posA, size_t wholeA, BinaryScanner& b,
                         const unsigned char* baseB, size_t& posB, size_t wholeB);

    LogScan finish() {
        settle();
        return std::move(result_);
    }
    void drain() { drainKept(result_, sel_.sink); }

    // What the walk has read so far: the counts (linesRead settled only by finish; see
    // linesRead()), the kept text and its line numbers, the damage.
    const LogScan& sofar() const { return result_; }
    int64_t linesRead() const { return result_.linesRead + (kReadProgressEvery - toProgress_); }
    bool inDamage() const { return inDamage_; }
    const BinaryTypes& types() const { return types_; }
    // How many valid FMT messages the walk has read (each may change the types or define one).
    int64_t formatsRead() const { return formatsRead_; }

private:
    void message(const BinaryTypes::Entry& t, const unsigned char* m);
    void line(const BinaryTypes::Entry& t, const unsigned char* m);
    void progress();
    void setQuick(uint8_t type);
    void defineFormat(const BinaryTypes::Entry& fmt, const unsigned char* m);
    void fmtMessage(const unsigned char* m);
    void settle() {
        result_.linesRead = linesRead();
        toProgress_ = kReadProgressEvery;
    }

    LineSelection sel_;
    const ReadProgress& onProgress_;
    FmtCatalogue* formats_;
    BinaryTypes types_;
    bool inDamage_ = false;
    int64_t formatsRead_ = 0;
    int64_t toProgress_ = kReadProgressEvery;
    std::string scratch_;
    LogScan result_;
};

}  // namespace morvane
