#pragma once
// The message formats that a log declares: FMT messages in a binary log, FMT lines in a
// text log. Each says, for one type number, the message's name, its format characters
// and its column names; every feature that needs to know which field is which asks here.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvane {

struct MessageFormat {
    uint8_t type = 0;
    uint8_t length = 0;                // the whole message in bytes, header included
    std::string name;                  // "CAM"
    std::string format;                // "QIHLLeeeccC"
    std::vector<std::string> columns;  // "TimeUS", "GPSTime", ...

    // The field number of a column as the extraction counts fields (field 0 is the name,
    // so the first column is field 1); 0 when the format has no such column.
    int fieldOf(std::string_view column) const;
};

class FmtCatalogue {
public:
    // A later definition of a type number replaces the earlier one from here on.
    // fromKeptLine: how many lines the read had kept when the definition was read, so that
    // the kept lines from that one (0-based) on stand under it.
    void define(MessageFormat format, int64_t fromKeptLine = 0);
    const MessageFormat* byType(uint8_t type) const;
    // The latest definition that carries this name, nullptr when none does.
    const MessageFormat* byName(std::string_view name) const;
    // The format of a message given as a line of its text form ("CAM, 1, 2"): by the name
    // before the first comma, spaces trimmed.
    const MessageFormat* ofLine(std::string_view line) const;
    // The format that kept line keptLine (0-based) stands under: of its name, the one defined
    // last before it. A name defined only after the line (an FMT line late in a text log)
    // falls back to ofLine.
    const MessageFormat* ofLineAt(std::string_view line, int64_t keptLine) const;
    // Resolves, once and in one pass, the format each of the read's kept lines (keptText split
    // by the working text's rule) stands under, as ofLineAt would, so that the steps reading
    // them by column look no name up per line.
    void recordKept(std::string_view keptText);
    // ofLineAt, taken from what recordKept recorded when keptCount lines were recorded (the
    // lines read are the read's own) and the line still names the message recorded there,
    // else resolved afresh.
    const MessageFormat* ofKeptLine(std::string_view line, int64_t keptLine, size_t keptCount) const;

    // The formats of kept lines met in their order from the first, each as ofLineAt gives it,
    // by one name look-up per line instead of a search through the definitions: a pass over
    // all the lines needs them neither split into a list first nor recorded. The catalogue
    // must not change during the walk.
    class InForce {
    public:
        explicit InForce(const FmtCatalogue& formats) : formats_(formats) {}
        // The format of the next kept line (at the first call, kept line 0).
        const MessageFormat* next(std::string_view line);

    private:
        friend class FmtCatalogue;
        // Its index in history_, -1 when its name has no definition before it.
        int32_t nextDefinition(std::string_view name);
        const FmtCatalogue& formats_;
        std::unordered_map<std::string_view, int32_t> inForce_;  // by name: the latest taken
        size_t taken_ = 0;   // definitions of history_ taken so far
        int64_t line_ = 0;   // the next kept line
    };

    bool empty() const { return byType_.empty(); }
    // The definitions that hold, in the order they were made.
    std::vector<const MessageFormat*> inOrder() const;
    // Each definition of later, in its order, as if made here now, its kept lines counted
    // after keptBefore: a read in parts defines a part's formats after those of the parts
    // before it.
    void defineAll(const FmtCatalogue& later, int64_t keptBefore);
    void clear() {
        byType_.clear();
        history_.clear();
        kept_.clear();
    }

private:
    struct Definition {
        int64_t fromKeptLine;
        MessageFormat format;
    };
    std::vector<Definition> history_;
    // Per kept line, the index in history_ of its definition; -1: none before it (byName).
    std::vector<int32_t> kept_;
    struct Entry {
        uint64_t order;  // when it was defined, for byName's "latest"
        MessageFormat format;
    };
    std::map<uint8_t, Entry> byType_;
    uint64_t defined_ = 0;
};

// A text log's FMT line, "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,...";
// nullopt when the line is not one (wrong name, missing parts, numbers out of range).
std::optional<MessageFormat> parseFmtLine(std::string_view line);

// A binary FMT message's decoded fields (each char field's text), by the same rules for names
// and columns as its text form's line: parts trimmed, the columns split at commas. nullopt
// when the name is empty, or when a comma in the name or the format would shift the parts.
std::optional<MessageFormat> formatOfFields(uint8_t type, uint8_t length, std::string_view name, std::string_view format,
                                            std::string_view columns);

}  // namespace morvane
