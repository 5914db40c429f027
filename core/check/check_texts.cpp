/*
 * Turns a Text id and its values into a finished text, and builds the check's failures from such
 * texts. say picks a pattern from kTable by id, language and reader and hands it to fillIn with
 * the values; the CheckFailure constructors call say for the window's wording and for the command
 * line's English. The table and what say returns are UTF-8, while the two messages given to
 * Failure are converted to code page 936. Nothing here keeps state, but the failure constructor
 * reads shownLanguage, so that setting must be in place before a failure is built.
 */
#include "core/check/check_texts.h"

#include "core/platform/codec.h"
#include "core/text_fill.h"

namespace morvane::check {
namespace {

// One row ties an id to its wordings. A number after a percent sign stands for the same value in
// each wording of the row, so a new wording may move the numbers but must not reassign them:
// OutsideArea puts %4 before %3 in Chinese and %3 before %4 in English, and with 2 and 50 as the
// third and fourth values both say that 2 of 50 positions lie outside.
struct Entry {
    Text id;
    const char* chinese;
    // Also the window's wording while englishInWindow is null, so an option name such as --camera
    // put in here without a fourth element would show up in the window.
    const char* english;
    // Where the English names the command line's options: the same next step in the
    // window's words (its buttons, as the Chinese names them).
    const char* englishInWindow = nullptr;
};

// Some rows are pieces of a longer sentence and carry their own joining marks: Unmatched,
// UnmatchedUncertain and OrderWrong read on as "3 photos without a trigger, 1 triggers without a
// photo, 2 uncertain pairs: pairing by order would be wrong", so a leading comma, colon, semicolon
// or space must stay. LeftoverTriggers uses %1 twice for one value. A percent sign without a
// number after it, as in HeaderAfterEvents or "1 % level", is part of the text and takes no value.
// Verdicts such as NoPhotos bring their full stop; NoFmtFor has none, and failureText adds one
// where the error box would.
constexpr Entry kTable[] = {
    {Text::Photos, "照片：%1 张，在 %2", "Photos: %1 in %2"},
    {Text::PhotosUntimed, "（%1 张没有可读的时间）", " (%1 without a readable time)"},
    {Text::NotFiles, "不是普通文件的照片名（未打开）：%1", "Not regular files, passed over unopened: %1"},
    {Text::Triggers, "触发：%1 个", "Triggers: %1"},
    {Text::TriggersUntimed, "（另有 %1 行没有GPS时间）", " (and %1 kept lines without a GPS time)"},
    {Text::Cameras, "日志中的相机：%1；检查的相机：%2", "Cameras in the log: %1; checked: %2"},
    {Text::Matched, "配对：%1 对", "Matched pairs: %1"},
    {Text::MatchedUncertain, "（其中 %1 对不确定）", " (%1 of them uncertain)"},
    {Text::Offset, "时钟偏差：%1（%2），照片时钟减去第一个触发时的UTC", "Clock offset: %1 (%2), photo clock minus UTC at the first trigger"},
    {Text::OffsetGiven, "（用户给定）", ", as given"},
    {Text::OffsetAmbiguous, "时钟偏差无法确定，照片时钟减去第一个触发时的UTC：", "Clock offset: ambiguous, photo clock minus UTC at the first trigger:"},
    {Text::Candidate, "  %1：%2（%3）：%4 对，残差标准差 %5", "  %1: %2 (%3): %4 pairs, residual spread %5"},
    {Text::Drift, "时钟漂移：%1 ppm", "Clock drift: %1 ppm"},
    {Text::DriftNone, "时钟漂移：配对中看不出超出其不确定度的漂移", "Clock drift: none that the pairs show beyond its uncertainty"},
    {Text::TimesFine, "照片时间分辨率：%1", "Photo time resolution: %1"},
    {Text::TimesCoarse, "照片时间分辨率：%1，不小于触发间隔 %2：时间粗略，相邻照片由顺序决定",
     "Photo time resolution: %1, as coarse as the trigger interval of %2: the times are coarse, and the order of photos and triggers decides between neighbours"},
    {Text::ZoneNotUsed, "OffsetTimeOriginal：%1 张照片有此标签，未使用：偏差由时间求得",
     "OffsetTimeOriginal: in %1 photos, not used: the offset is found from the times"},
    {Text::LargestResidual, "最大残差：%1（照片时间按时钟模型换算减去触发时间；容差为超出照片时间分辨率 %2）",
     "Largest residual: %1 (a photo's time under the clock model minus its trigger's; a pair may lie at most %2 beyond the photo time's resolution)"},
    {Text::CloseTriggers, "与前一个触发相距不到 %1 的触发（同一事件记录两次，不配对）：",
     "Triggers closer than %1 to the one before (one event logged twice; not paired):"},
    {Text::CloseTrigger, "  %1", "  %1"},
    {Text::UncertainPairs, "不确定的配对（仅凭时间无法分辨，不写入配对和导出）：",
     "Uncertain pairs (times cannot tell which it is; left out of the pairing and the exports):"},
    {Text::UncertainPhotos, "  %1：%2 或 %3", "  %1: %2 or %3"},
    {Text::UncertainTriggers, "  %1 或 %2：%3", "  %1 or %2: %3"},
    {Text::LonePhotos, "没有触发的照片（%1）：", "Photos without a trigger (%1):"},
    {Text::LonePhotosOf, "按 %1 没有触发的照片（%2）：", "Photos without a trigger under %1 (%2):"},
    {Text::LonePhotoTimed, "  %1  相机时钟 %2，UTC %3，%4", "  %1  %2 camera clock, %3 UTC under the clock model, %4"},
    {Text::LonePhotoUntimed, "  %1  没有可读的时间（%2）", "  %1  no readable time (%2)"},
    {Text::BeforeFirst, "在第一个触发之前", "before the first trigger"},
    {Text::AfterLast, "在最后一个触发之后", "after the last trigger"},
    {Text::Between, "在 %1 与 %2 之间", "between %1 and %2"},
    {Text::LoneTriggers, "没有照片的触发（%1）：", "Triggers without a photo (%1):"},
    {Text::LoneTriggersOf, "按 %1 没有照片的触发（%2）：", "Triggers without a photo under %1 (%2):"},
    {Text::LoneTrigger, "  %1  %2 UTC", "  %1  %2 UTC"},
    {Text::LineKept, "日志第%1行（保留行第%2行）", "line %1 (kept line %2)"},
    {Text::NextBest, "相隔至少一个间隔的次优偏差：%1：%2 对，残差标准差 %3",
     "Next best offset, at least an interval away: %1: %2 pairs, residual spread %3"},
    {Text::ChosenByPairs, "所选偏差多 %1 对", "the chosen offset holds %1 pairs more"},
    {Text::ChosenBySpread, "对数相同，残差标准差 %1 对 %2，在1%水平上可以区分",
     "as many pairs, residual spread %1 against %2, apart at the 1 % level"},
    {Text::OrderSame, "按顺序配对：结果相同", "Pairing by order: the same pairs"},
    {Text::OrderDiffers, "按顺序配对：%1 张照片的配对不同", "Pairing by order: %1 photos paired differently"},
    {Text::Verdict, "结论：%1", "Verdict: %1"},
    {Text::NoPhotos, "没有照片可检查：无法配对。", "No photos to check: nothing can be paired."},
    {Text::NoTriggers, "没有带GPS时间的触发行：无法配对。", "No trigger lines with a GPS time: nothing can be paired."},
    {Text::NoPhotoTimes, "没有照片带可读的时间：无法检查。", "No photo has a readable time: nothing can be checked."},
    {Text::Ambiguous, "时钟偏差无法确定：相隔一个触发间隔的两个偏差解释得同样好，仅凭时间无法分辨；请选用一个：%1。",
     "The clock offset is ambiguous: two offsets one trigger interval apart explain the flight equally well, and times alone cannot tell which is right; choose one: %1."},
    {Text::AllMatched, "每张照片都有其触发：%1 对，按顺序配对结果相同；可“按时间配对”、按顺序配对或“导出…”。",
     "Every photo has its trigger: %1 pairs, the same as by order; pair by time (--pair-by-time) or by order, or export (--format odm|pix4d|metashape).",
     "Every photo has its trigger: %1 pairs, the same as by order; use “Pair by time”, pair by order, or “Export…”."},
    {Text::LeftoverTriggers, "每张照片都有其触发，最后 %1 个触发没有照片：按顺序配对每张照片都对，但其最后 %1 行重复最后一张照片的名字（与加照片相同），须删除；或“按时间配对”。",
     "Every photo has its trigger; no photo for %1 triggers after the last one: pairing by order puts every photo right, but in its last %1 lines the last photo's name is repeated (as 加照片 does): delete them; or pair by time (--pair-by-time).",
     "Every photo has its trigger; no photo for %1 triggers after the last one: pairing by order puts every photo right, but in its last %1 lines the last photo's name is repeated (as “Add photos” does): delete them; or use “Pair by time”."},
    {Text::Unmatched, "%1 张照片没有触发，%2 个触发没有照片", "%1 photos without a trigger, %2 triggers without a photo"},
    {Text::UnmatchedUncertain, "，%1 对不确定", ", %1 uncertain pairs"},
    {Text::OrderWrong, "：按顺序配对会出错", ": pairing by order would be wrong"},
    {Text::NextStepPair, "；请“按时间配对”或“导出…”。",
     "; pair by time (--pair-by-time) or export (--format odm|pix4d|metashape).",
     "; use “Pair by time” or “Export…”."},
    {Text::NoTriggerLines, "尚未读取触发行：请先对日志快速读取", "No trigger lines have been read: run the fast read on a log first"},
    {Text::NoFmtFor, "日志中没有 %1 的FMT行：其各列未知", "The log has no FMT line for %1: its columns are unknown"},
    {Text::NoTimeColumns, "%1 行没有GPSTime和GPSWeek列", "The %1 lines have no GPSTime and GPSWeek columns"},
    {Text::NoSuchCamera, "日志中没有相机 %1 的触发（它有 %2）", "The log has no triggers of camera %1 (it has %2)"},
    {Text::NoCameraAtAll, "日志中没有相机 %1 的触发（它没有任何触发）", "The log has no triggers of camera %1 (it has none)"},
    {Text::OneCamera, "日志只有一台相机：其触发行没有I列，--camera %1 不适用",
     "The log has one camera: its trigger lines have no column I, so --camera %1 does not apply",
     "The log has one camera: its trigger lines have no column I, so camera %1 does not apply"},
    {Text::AmbiguousPairing, "时钟偏差无法确定：按时间配对前请选用一个", "The clock offset is ambiguous: choose one before pairing by time"},
    {Text::AmbiguousExport, "时钟偏差无法确定：导出前请选用一个", "The clock offset is ambiguous: choose one before exporting the pairs"},
    {Text::NoFmtForLine, "日志中没有第%1行的FMT行", "The log has no FMT line for line %1"},
    {Text::NoColumn, "%1 行没有 %2 列", "The %1 lines have no %2 column"},
    {Text::NoValue, "第%1行没有 %2 值", "Line %1 has no %2 value"},
    {Text::NamesRefused, "以下照片名无法写入%1：%2", "These photo names cannot be written in %1: %2"},
    {Text::ProjNotLoaded, "无法加载PROJ库 %1（%2）：请安装提供它的软件包",
     "The PROJ library %1 cannot be loaded (%2): install the package that holds it"},
    {Text::ProjFunctionMissing, "PROJ库 %1 中没有函数 %2", "The PROJ library %1 has no function %2"},
    {Text::ProjCannotStart, "PROJ无法启动", "PROJ cannot start"},
    {Text::ProjUnknownSystem, "PROJ不认识 %1（%2）", "PROJ does not know %1 (%2)"},
    {Text::NotGeographicNorProjected, "%1（%2）既不是地理坐标系，也不是投影坐标系",
     "%1 (%2) is neither a geographic nor a projected system"},
    {Text::ProjNoWay, "PROJ找不到从WGS 84到 %1 的转换（%2）", "PROJ finds no way from WGS 84 to %1 (%2)"},
    {Text::ProjNoHeights, "PROJ无法换算高度（%1）", "PROJ cannot convert heights (%1)"},
    {Text::NoEgm96Grid, "PROJ找不到EGM96格网（egm96_15.gtx，属于软件包proj-data）：无法换算高度",
     "PROJ finds no EGM96 grid (egm96_15.gtx, of the package proj-data): heights cannot be converted"},
    {Text::UnknownSystem, "未知的坐标系“%1”（EPSG:N 或 utm）", "Unknown coordinate system '%1' (EPSG:N or utm)"},
    {Text::OutsideArea, "%1（%2）不覆盖这次飞行：%4 个位置中有 %3 个在其使用范围（%5）之外",
     "%1 (%2) does not cover this flight: %3 of %4 positions lie outside its area of use (%5)"},
    {Text::ProjCannotTransform, "PROJ无法把这次飞行的第 %1 个位置转换到 %2（%3）",
     "PROJ cannot transform the position %1 of this flight to %2 (%3)"},
    {Text::UtmUndefined, "这次飞行的第一个位置不在UTM的范围内（纬度 %1；UTM从南纬80度到北纬84度）：请以EPSG:N给出坐标系",
     "UTM is not defined at the flight's first position (latitude %1; UTM runs from 80 S to 84 N): give the system as EPSG:N"},
    {Text::NoReadableValue, "第%1行没有可读的 %2 值", "Line %1 has no readable %2 value"},
    {Text::AmbiguousGeotag, "时钟偏差无法确定：写入照片前请选用一个", "The clock offset is ambiguous: choose one before writing the photos"},
    {Text::NoQualityEvents, "事件文件中没有一个事件达到所要求的解的质量（%1 个低于它）",
     "No event of the event file is of the quality asked for (%1 below it): take worse solutions with --min-quality float or single",
     "No event of the event file is of the quality asked for (%1 below it)"},
    {Text::ZoneOnTime, "%1，相机准时", "%1, camera on time"},
    {Text::ZoneSlow, "%1，相机慢 %2 秒", "%1, camera %2 s slow"},
    {Text::ZoneFast, "%1，相机快 %2 秒", "%1, camera %2 s fast"},
    {Text::NotAnEventFile, "这不是Morvane能读的事件文件：%1", "This is no event file that Morvane can read: %1"},
    {Text::EventFileLine, "事件文件第%1行：%2", "Line %1 of the event file: %2"},
    {Text::HeaderAfterEvents, "第%1行是事件之后的表头行（%）", "line %1 is a header line (%) after the events"},
    {Text::TokyoDatum, "其位置采用东京大地基准；请用WGS 84重新解算（RTKLIB：datum WGS84）",
     "its positions are on the Tokyo datum; process it again with WGS 84 (RTKLIB: datum WGS84)"},
    {Text::EcefPositions, "其位置是ECEF x/y/z；请以纬度/经度/高度重新解算（RTKLIB：solution format lat/lon/height）",
     "its positions are ECEF x/y/z; process it again with latitude/longitude/height (RTKLIB: solution format lat/lon/height)"},
    {Text::EnuBaselines, "其位置是相对基站的ENU基线；请以纬度/经度/高度重新解算（RTKLIB：solution format lat/lon/height）",
     "its positions are ENU baselines from the base; process it again with latitude/longitude/height "
     "(RTKLIB: solution format lat/lon/height)"},
    {Text::NoColumnHeader,
     "没有列标题（以%开头的最后一行须给出各列的名称：GPST、UTC或JST，latitude、longitude、height、Q、ns、sdn、sde、sdu……）",
     "it has no column header (its last line beginning with % must name the columns: GPST, UTC or JST, "
     "latitude, longitude, height, Q, ns, sdn, sde, sdu, ...)"},
    {Text::NoPositionColumns, "其列标题在时间之后没有给出纬度、经度和高度",
     "its column header does not name latitude, longitude and height after the time"},
    {Text::NoQColumn, "其列标题没有Q列（解的质量）", "its column header has no Q column (the solution's quality)"},
    {Text::NoEvents, "其中没有事件（只有表头行）", "it holds no events (only header lines)"},
    {Text::TooFewFields, "字段太少（%1 个，至少 %2 个）", "too few fields (%1, at least %2)"},
    {Text::NoDateTime, "没有可读的日期和时间“%1”", "no readable date and time '%1'"},
    {Text::NoGpsWeek, "没有可读的GPS周和周内秒“%1”", "no readable GPS week and seconds '%1'"},
    {Text::NoReadableAngle, "没有可读的%1“%2”", "no readable %1 '%2'"},
    {Text::NoReadableDms, "没有可读的以度、分、秒表示的%1", "no readable %1 in degrees, minutes and seconds"},
    {Text::OutOfRange, "%1超出范围", "%1 out of range"},
    {Text::NoReadableHeight, "没有可读的高度“%1”", "no readable height '%1'"},
    {Text::BadQ, "Q为“%1”，不在1到6之间", "Q is '%1', not 1 to 6"},
    {Text::Latitude, "纬度", "latitude"},
    {Text::Longitude, "经度", "longitude"},
    {Text::ChooseOffset, "%1 s 或 %2 s", "--offset %1 or --offset %2",
     "%1 s or %2 s"},
};

}  // namespace

// For values that read the same in both languages, such as numbers and names. Both parameters of
// the other constructor refer to the caller's one array of strings, which outlives the delegated
// call, so the strings are not built a second time.
CheckFailure::CheckFailure(Text text, std::initializer_list<std::string> values) : CheckFailure(text, values, values) {}

// Values that are words themselves need one list per language: OutOfRange with the two texts of
// Latitude gives "纬度超出范围" and "latitude out of range". Both lists must keep the same order, since
// the patterns number them alike. The first message for Failure is fixed in the language shown at
// construction; a later switch does not reword it. The English is worked out again for english_
// because the base is built before the members and cannot read them. english_ stays UTF-8, so
// failureText can print it without a pass through code page 936, which cannot hold every
// character.
CheckFailure::CheckFailure(Text text, std::initializer_list<std::string> chinese, std::initializer_list<std::string> english)
    : Failure(utf8ToCp936(shownLanguage() == Language::Chinese ? say(text, Language::Chinese, chinese, Reader::Window)
                                                               : say(text, Language::English, english, Reader::Window)),
              utf8ToCp936(say(text, Language::English, english))),
      english_(say(text, Language::English, english)) {}

// The reader matters for English alone: for OneCamera and the value 2 the window gets "camera 2
// does not apply" and the command line "--camera 2 does not apply". Values go by position, the
// first for %1, and words among them must already be in the language asked for, because only the
// pattern is chosen here.
std::string say(Text text, Language language, std::initializer_list<std::string> values, Reader reader) {
    // A Text without a row keeps this starting pattern: nothing here throws or falls back to
    // another text, so a new Text needs its row in kTable.
    const char* pattern = "";
    // The loop runs on after a hit, so row order does not matter while ids are unique; with two
    // rows of one id the later would win. Rows of three elements leave englishInWindow null, and
    // the test for that keeps a null pattern from reaching fillIn.
    for (const Entry& e : kTable)
        if (e.id == text)
            pattern = language == Language::Chinese                         ? e.chinese
                      : reader == Reader::Window && e.englishInWindow != nullptr ? e.englishInWindow
                                                                             : e.english;
    // One list of values serves whichever pattern was chosen. For ChooseOffset with "28800" and
    // "28801" the command line's English becomes "--offset 28800 or --offset 28801" and the
    // window's "28800 s or 28801 s", so the values must come without a unit or an option name.
    return fillIn(pattern, language, values);
}

}  // namespace morvane::check
