/*
 * Holds the program's shown texts in one table and hands them out as code page 936 bytes. The
 * first lookup converts the whole table, and later ones return references into the converted copy.
 * Fixed texts go out as they are, while those with counts or names pass through fillIn. The longer
 * notes are put together from several rows, with their separators also taken from the table, so
 * that each language keeps its own punctuation.
 */
#include "core/texts.h"

#include <array>

#include "core/platform/codec.h"
#include "core/platform/native_path.h"
#include "core/text_fill.h"

namespace morvane::texts {
namespace {

// The order is that of kRows, because text() uses the value as the row's index. A new text needs
// its Id and its row at the same place in both; Count stays last, as it gives the size of the
// table.
enum class Id {
    Tips, Hint, WaitReading, NoLog, WaitProcessing, Saved, ReadProgress, ExtractProgress, ExtractTotal, PairProgress,
    PhotoTotal, UnnamedPhotos, NotBinary, Damage, DamageJoin, Undecodable, CutShort, FilesFolder,
    PositionNote, PositionJoin, NotInFormat, FieldNumber, CountBoth, CountNoPhotos, CountRepeated, CountUnpaired,
    CountShifts, CountQuestion, OverLog, OverPhoto, OverSettings, OverProgram, OverReadFile, ColumnsLacking, ColumnsJoin,
    ColumnSame, ColumnNamed, ColumnBeyond, NotesJoin, Count
};

// A row per text: Chinese, then English; no English for the working text's lines, which stay
// Chinese in both languages because the text they stand in may be saved.
struct Row {
    Id id;
    const char* chinese;
    // nullptr where the Chinese serves for both languages.
    const char* english;
};

// The placeholders are numbered, so a translation may use them in another order: the English of
// CountRepeated puts %2, the photo's name, before %1. Texts that a path or name follows end in
// what separates the two, such as ": " or CR.
constexpr Row kRows[] = {
    {Id::Tips,
     "1)确认照片文件和日志文件在同一个目录中\r"
     "  如果不在同一个目录下则加照片名功能数据错\r"
     "2)没有照片的也可以处理日志文件\r"
     "3)建议使用快速读取功能读取日志\r"
     "4)设置选项可以设置日志中需要提取的数据项\r"
     "5)快速读取旁输入框可以选输其他关键词",
     "1) Keep the photos and the log file in the same folder\r"
     "  otherwise “Add photos” gives wrong data\r"
     "2) A log without photos can be processed as well\r"
     "3) “Fast read” is the recommended way to read a log\r"
     "4) “Settings” chooses the fields to extract from the log\r"
     "5) The box beside “Fast read” takes another keyword"},
    {Id::Hint, "提示", "Note"},
    {Id::WaitReading, "系统正在读取数据，请稍后...", nullptr},
    {Id::NoLog, "尚未选定日志文件！", nullptr},
    {Id::WaitProcessing, "系统正在处理，请稍后...", nullptr},
    {Id::Saved, "文件已经存盘", "File saved: "},
    {Id::ReadProgress, "已经处理完第%1行", nullptr},
    {Id::ExtractProgress, "处理完第%1行.", nullptr},
    {Id::ExtractTotal, "处理完总%1行.", "%1 lines processed."},
    {Id::PairProgress, "处理第%1行..", nullptr},
    {Id::PhotoTotal, "总%1图", "%1 photos"},
    {Id::UnnamedPhotos, "以下照片名含有代码页936无法表示的字符，POS数据中以“?”代替，这些行将对不上照片文件：",
     "These photo names hold characters that code page 936 cannot represent; the POS data shows \"?\" in their "
     "place, and these lines will not match a photo file:"},
    {Id::NotBinary, "不是可读的二进制日志：开头不是描述FMT消息本身的那条FMT消息",
     "Not a readable binary log: it does not begin with the FMT message of FMT messages"},
    {Id::Damage, "日志有损坏：跳过了 %1 处，共 %2 字节", "The log is damaged: %1 places skipped, %2 bytes in all"},
    {Id::DamageJoin, "；", "; "},
    {Id::Undecodable, "%1 条消息的格式无法解码，已略过", "%1 messages with a format that cannot be decoded: left out"},
    {Id::CutShort, "日志的最后一行没有行尾，字段也比前一行少：日志可能被截断了，最后一行的数据可能不完整",
     "The log's last line has no line end and fewer fields than the line before: the log may have been cut short, "
     "and the last line's data may be incomplete"},
    {Id::FilesFolder, "程序所在的文件夹不能写入，设置文件P_Morvane.ini和存盘文件P_Morvane.txt改存在：\r",
     "The program's folder cannot be written: the settings file P_Morvane.ini and the saved file P_Morvane.txt are "
     "kept in:\r"},
    {Id::PositionNote, "所选字段不含位置列 %1：结果中没有这一列的值。可在参数设置中勾选。",
     "The chosen fields leave out the position column %1: the result holds no value of it. Tick it in “Settings”."},
    {Id::PositionJoin, "、", ", "},
    {Id::NotInFormat, "（格式中没有）", " (not in the format)"},
    {Id::FieldNumber, "（字段 %1）", " (field %1)"},
    {Id::CountBoth, "共 %1 行，照片 %2 张：", "%1 lines, %2 photos: "},
    {Id::CountNoPhotos, "没有照片，每行前面只有四个空格。", "no photos, each line gets only four spaces in front."},
    {Id::CountRepeated, "最后 %1 行都将重复最后一张照片的名称 %2。",
     "the last photo's name, %2, will be repeated in the last %1 lines."},
    {Id::CountUnpaired, "最后 %1 张照片没有对应的行。", "no line for the last %1 photos."},
    {Id::CountShifts, "漏拍或地面上拍的一张照片会使之后的每张照片配上别的位置。",
     " One missed shot, or one photo taken on the ground, gives every photo after it another photo's position."},
    {Id::CountQuestion, "要按拍摄时间配对，请停止，用「核对」(Ctrl+K) 的「按时间配对」。\r\n仍然加照片吗？",
     "To pair by the time of the shots, stop and use “Pair by time” in “Check” (Ctrl+K).\r\nAdd photos all the same?"},
    {Id::OverLog, "不能存到日志文件本身：", "Cannot save over the log itself: "},
    {Id::OverPhoto, "不能存到照片上：", "Cannot save over a photo: "},
    {Id::OverSettings, "不能存到设置文件上：", "Cannot save over the settings file: "},
    {Id::OverProgram, "不能存到程序文件上：", "Cannot save over the program: "},
    {Id::OverReadFile, "不能存到本次读取的文件上：", "Cannot save over a file that this run reads: "},
    {Id::ColumnsLacking, "日志的格式中没有 %1。", "The log's format has no %1."},
    {Id::ColumnsJoin, ", ", ", "},
    {Id::ColumnSame, "%1 ", "%1 "},
    {Id::ColumnNamed, "%1（%2）", "%1 (%2) "},
    {Id::ColumnBeyond, "%1是字段 %2，没有勾选框（可在 P_Morvane.ini 中设 CamSetV_%2=1）。",
     "%1is field %2, which has no tick box (set CamSetV_%2=1 in P_Morvane.ini)."},
    {Id::NotesJoin, " ", " "},
};

constexpr size_t kTexts = static_cast<size_t>(Id::Count);
// Catches a missing or extra row, but not two rows in the wrong order: those would compile and
// show each other's text.
static_assert(std::size(kRows) == kTexts);

// Each row in code page 936, converted once: [text][language].
const std::string& text(Id id, Language language) {
    // Built on the first call and kept until the program ends, so the references that the
    // functions below return stay valid. The initialisation of a local static is also safe when
    // two threads make the first call together.
    static const auto converted = [] {
        std::array<std::array<std::string, 2>, kTexts> t;
        for (size_t i = 0; i < kTexts; ++i) {
            const Row& r = kRows[i];
            t[i][0] = utf8ToCp936(r.chinese);
            // Copies the Chinese already converted above, so t[i][0] must be filled first; a null
            // English never reaches the codec.
            t[i][1] = r.english ? utf8ToCp936(r.english) : t[i][0];
        }
        return t;
    }();
    return converted[static_cast<size_t>(id)][language == Language::English ? 1 : 0];
}

// Gives a value to %1 alone: a %2 in the row would vanish from the text. In English a 1 also takes
// the singular, so PhotoTotal becomes "1 photo".
std::string filled(Id id, Language language, int64_t n) { return fillIn(text(id, language), language, {std::to_string(n)}); }

}  // namespace

const std::string& tips(Language l) { return text(Id::Tips, l); }
const std::string& hintCaption(Language l) { return text(Id::Hint, l); }
// Takes no language, like the other lines of the working text, so that a caller cannot ask for an
// English one.
const std::string& waitReading() { return text(Id::WaitReading, Language::Chinese); }
const std::string& noLogChosen() { return text(Id::NoLog, Language::Chinese); }
const std::string& waitProcessing() { return text(Id::WaitProcessing, Language::Chinese); }
const std::string& savedPrefix(Language l) { return text(Id::Saved, l); }

std::string readProgress(int64_t n) { return filled(Id::ReadProgress, Language::Chinese, n); }
std::string extractProgress(int64_t i) { return filled(Id::ExtractProgress, Language::Chinese, i); }
std::string extractTotal(int64_t n, Language l) { return filled(Id::ExtractTotal, l, n); }
std::string pairProgress(int64_t i) { return filled(Id::PairProgress, Language::Chinese, i); }
std::string photoTotal(int32_t n, Language l) { return filled(Id::PhotoTotal, l, n); }
const std::string& notBinaryLog(Language l) { return text(Id::NotBinary, l); }
const std::string& logCutShort(Language l) { return text(Id::CutShort, l); }

// Empty when there is neither damage nor an undecodable message. With places 1, bytes 40 and
// undecodable 2, the English is "The log is damaged: 1 place skipped, 40 bytes in all; 2 messages
// with a format that cannot be decoded: left out".
std::string logDamage(int64_t places, int64_t bytes, int64_t undecodable, Language l) {
    std::string s;
    if (places > 0) s = fillIn(text(Id::Damage, l), l, {std::to_string(places), std::to_string(bytes)});
    if (undecodable > 0) {
        if (!s.empty()) s += text(Id::DamageJoin, l);
        s += filled(Id::Undecodable, l, undecodable);
    }
    return s;
}

std::string photoNamesWarning(const std::vector<std::string>& nativeNames, Language l) {
    std::string out = text(Id::UnnamedPhotos, l);
    // The CR goes before each name, so the text does not end in an empty line.
    for (const std::string& name : nativeNames) out += "\r" + pathText(name);
    return out;
}

std::string filesFolderNote(const std::string& nativeDir, Language l) { return text(Id::FilesFolder, l) + pathText(nativeDir); }

// Lat with field 0 and Lng with field 8 give the list "Lat (not in the format), Lng (field 8)",
// which then fills the single %1 of the note.
std::string positionNote(const std::vector<MissingColumn>& missing, Language l) {
    std::string columns;
    for (const MissingColumn& m : missing) {
        if (!columns.empty()) columns += text(Id::PositionJoin, l);
        columns += utf8ToCp936(m.name);
        columns += m.field == 0 ? text(Id::NotInFormat, l) : filled(Id::FieldNumber, l, m.field);
    }
    return fillIn(text(Id::PositionNote, l), l, {columns});
}

// Expects counts that differ; equal ones would take the last branch and speak of 0 photos. 10
// lines and 7 photos say that the last photo's name is repeated in the last 3 lines; 7 lines and
// 10 photos say that the last 3 photos have no line.
std::string countMismatch(int64_t lines, int64_t photos, const std::string& lastPhotoNative, Language l) {
    std::string out = fillIn(text(Id::CountBoth, l), l, {std::to_string(lines), std::to_string(photos)});
    // Tested before the comparison, since without photos there is no last name to repeat and no
    // pairing that could shift.
    if (photos == 0) return out + text(Id::CountNoPhotos, l);
    if (lines > photos) out += fillIn(text(Id::CountRepeated, l), l, {std::to_string(lines - photos), pathText(lastPhotoNative)});
    else out += filled(Id::CountUnpaired, l, photos - lines);
    return out + text(Id::CountShifts, l);
}

const std::string& countQuestion(Language l) { return text(Id::CountQuestion, l); }

const std::string& cannotSaveOver(SavedOver what, Language l) {
    switch (what) {
    case SavedOver::Log: return text(Id::OverLog, l);
    case SavedOver::Photo: return text(Id::OverPhoto, l);
    case SavedOver::Settings: return text(Id::OverSettings, l);
    case SavedOver::Program: return text(Id::OverProgram, l);
    // Leaves the switch for the return below it, which also gives a value outside the enumerators
    // a text.
    case SavedOver::ReadFile: break;
    }
    return text(Id::OverReadFile, l);
}

// Empty when both lists are. The columns that the format lacks share one sentence; each column
// beyond the tick boxes gets its own.
std::string columnChoiceNote(const std::vector<std::string>& lacking, const std::vector<BeyondColumn>& beyond, Language l) {
    std::string note;
    if (!lacking.empty()) {
        std::string names;
        for (size_t i = 0; i < lacking.size(); ++i) names += (i ? text(Id::ColumnsJoin, l) : std::string()) + utf8ToCp936(lacking[i]);
        note = fillIn(text(Id::ColumnsLacking, l), l, {names});
    }
    for (const BeyondColumn& c : beyond) {
        if (!note.empty()) note += text(Id::NotesJoin, l);
        const std::string name = utf8ToCp936(c.name), column = utf8ToCp936(c.column);
        // The name brings its own trailing space where the language needs one, because
        // ColumnBeyond has none after %1. Asked for as "alt", called "Alt" and at field 23, the
        // English reads "alt (Alt) is field 23, which has no tick box (set CamSetV_23=1 in
        // P_Morvane.ini)."
        const std::string named = c.column == c.name ? fillIn(text(Id::ColumnSame, l), l, {name})
                                                     : fillIn(text(Id::ColumnNamed, l), l, {name, column});
        note += fillIn(text(Id::ColumnBeyond, l), l, {named, std::to_string(c.field)});
    }
    return note;
}

}  // namespace morvane::texts
