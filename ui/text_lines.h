#pragma once
// The lines that the text view (ui/text_view.h) shows and edits, as a document would hold
// them: the working text's bytes split once into a table of lines (no copy of the bytes;
// each line is decoded from code page 936 only when it is asked for), and the lines that an
// edit has replaced, as text of their own. With them the view's undo records, whether the
// text was edited since it was shown, and the view's place in it.
#include <QString>

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvane::ui {

struct TextPos {
    int line = 0;
    int column = 0;  // UTF-16 units into the line's text
    friend bool operator==(TextPos, TextPos) = default;
    friend auto operator<=>(TextPos, TextPos) = default;
};

class TextLines {
public:
    // One empty line.
    TextLines();
    // Split as a text document splits plain text: CR LF, a lone CR and a lone LF each end a
    // line; the last line runs to the end (so a final line break leaves an empty last line).
    explicit TextLines(std::shared_ptr<const std::string> bytes);
    // The same split of text that is already decoded (also at U+2028 and U+2029).
    explicit TextLines(const QString& text);

    int lineCount() const { return static_cast<int>(lines_.size()); }
    QString line(int i) const;
    // The line in code page 936: the bytes themselves for a line no edit has touched.
    std::string lineBytes(int i) const;
    TextPos end() const;
    // The position moved onto the text: a line that exists, a column within it.
    TextPos clamped(TextPos p) const;
    // The text between two positions, '\n' between lines.
    QString text(TextPos from, TextPos to) const;
    QString plainText() const { return text({}, end()); }
    // The working text's bytes: each line in code page 936, CR LF between lines.
    std::string bytes() const;

    // Replaces [from, to) with text, whose line breaks split it as above: one undo step
    // (characters typed one after another at the same place make one step). Returns the
    // end of the new text.
    TextPos replace(TextPos from, TextPos to, const QString& text, bool typed = false);
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < edits_.size(); }
    // Each returns where the cursor goes.
    TextPos undo();
    TextPos redo();
    void clearUndo();
    // Edited since last set unmodified; undoing back to that point is unmodified again.
    bool modified() const { return clean_ != static_cast<long>(done_); }
    void setModified(bool modified) { clean_ = modified ? -1 : static_cast<long>(done_); }

    // Where the view stands in this text, kept with it while the view shows another one.
    TextPos cursor, anchor;
    int top = 0;

private:
    // Eight bytes a line: the line's bytes in base_, or (own) the index of its text in owned_.
    struct Line {
        uint64_t at : 39 = 0;
        uint64_t size : 24 = 0;
        uint64_t own : 1 = 0;
    };
    static_assert(sizeof(Line) == 8);
    static constexpr uint64_t kLongestShared = (uint64_t{1} << 24) - 1;
    struct Edit {
        TextPos from, removedEnd, insertedEnd;
        QString removed, inserted;
        bool typed = false;
    };
    TextPos put(TextPos from, TextPos to, const QString& text);
    void ownLine(Line& line, QString text);

    std::shared_ptr<const std::string> base_;
    std::vector<Line> lines_;
    std::vector<QString> owned_;
    std::vector<uint64_t> freeOwned_;
    std::vector<Edit> edits_;
    size_t done_ = 0;
    long clean_ = 0;
};

}  // namespace morvane::ui
