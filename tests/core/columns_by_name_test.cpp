// Fields by column name over the five CAM eras: the position and attitude button, the
// missing-latitude note, and the preview's names.
#include <gtest/gtest.h>

#include <vector>

#include "core/columns_by_name.h"
#include "core/survey/field_flag_table.h"
#include "core/platform/codec.h"
#include "core/pos_preview.h"
#include "core/position_note.h"
#include "tests/support/cam_formats.h"

namespace morvane {
namespace {

using testing::camFormat;
using testing::kCamEras;

// Stores each default at its field number, not at its position in the table, so flags[n] means
// field n of the log line throughout these tests.
FieldFlags defaultFlags() {
    FieldFlags f;
    for (const FieldFlagSetting& s : kFieldFlags) f[s.number] = s.defaultValue;
    return f;
}

// Keeps the order of the choice, so the comparisons below check order as well as membership.
std::vector<int> fieldsOf(const std::vector<ChosenColumn>& columns) {
    std::vector<int> fields;
    for (const ChosenColumn& c : columns) fields.push_back(c.field);
    return fields;
}

struct EraCase {
    int era;                      // index into kCamEras
    // Together with beyondBoxes this must come to six fields: in eras 3 and 4 five fit and yaw,
    // field 13, goes beyond.
    std::vector<int> boxed;       // Lat, Lng, Alt, Roll, Pitch, Yaw fields at or before 12
    std::vector<int> beyondBoxes; // those past field 12
    // Joined by single blanks, with an empty name for a selected field that the format lacks, so
    // the trailing blanks count.
    const char* defaultNames;     // the names under the default flags' values
    const char* note;             // after 提取POS with the default flags, UTF-8; "" for none
};

class CamEras : public ::testing::TestWithParam<EraCase> {};

TEST_P(CamEras, PositionAndAttitudeByName) {
    const MessageFormat f = camFormat(kCamEras[GetParam().era].fmtLine);
    const std::vector<std::string> names(kPositionAttitudeColumns.begin(), kPositionAttitudeColumns.end());
    const ColumnChoice c = chooseColumns(f, names, 12);
    EXPECT_EQ(fieldsOf(c.chosen), GetParam().boxed);
    EXPECT_EQ(fieldsOf(c.beyond), GetParam().beyondBoxes);
    EXPECT_TRUE(c.lacking.empty());
    // The command line may reach field 20: nothing is left over there.
    const ColumnChoice all = chooseColumns(f, names, 20);
    EXPECT_EQ(all.chosen.size(), 6u);
    const FieldFlags flags = flagsOf(all);
    // The zeros are checked as well: a flag set for any unrelated column fails here. Both
    // spellings of the angles are accepted because the eras differ, Roll in era 2 but R in era 4.
    for (int n = 1; n <= 20; ++n) {
        const std::string column = columnOfField(f, n);
        const bool wanted = column == "Lat" || column == "Lng" || column == "Alt" || column == "Roll" ||
                            column == "Pitch" || column == "Yaw" || column == "R" || column == "P" || column == "Y";
        EXPECT_EQ(flags[n], wanted ? 1 : 0) << "field " << n << " " << column;
    }
}

// A note is due when the flags leave out Lat or Lng. The defaults take fields 5, 6 and 7 among
// others, so era 0 (Lat 3, Lng 4) lacks both, eras 1 and 2 (Lat 4, Lng 5) lack only Lat, and eras
// 3 and 4 (Lat 6, Lng 7) lack neither.
TEST_P(CamEras, DefaultFlagsSayWhatIsMissing) {
    const MessageFormat f = camFormat(kCamEras[GetParam().era].fmtLine);
    const auto note = missingPositionNote(&f, defaultFlags());
    if (*GetParam().note == '\0')
        EXPECT_FALSE(note.has_value());
    else
        EXPECT_EQ(cp936ToUtf8(note.value()), GetParam().note);
}

// No position is passed, so the names have to come from the flags and the format alone.
TEST_P(CamEras, PreviewNamesEachValue) {
    const MessageFormat f = camFormat(kCamEras[GetParam().era].fmtLine);
    const PosPreview p = makePosPreview(std::nullopt, defaultFlags(), &f);
    std::string names;
    for (const PreviewValue& v : p.values) names += (names.empty() ? "" : " ") + v.name;
    EXPECT_EQ(names, GetParam().defaultNames);
}

// The default names follow from fields 5, 6, 7, 10 and 11. Era 2 has a column at each of them; era
// 1 has none at 11 and ends in one blank; era 0 has none at 10 or 11 and ends in two.
INSTANTIATE_TEST_SUITE_P(
    Eras, CamEras,
    ::testing::Values(
        EraCase{0, {3, 4, 5, 6, 7, 8}, {}, "Alt Roll Pitch  ",
                "所选字段不含位置列 Lat（字段 3）、Lng（字段 4）：结果中没有这一列的值。可在参数设置中勾选。"},
        EraCase{1, {4, 5, 6, 8, 9, 10}, {}, "Lng Alt RelAlt Yaw ",
                "所选字段不含位置列 Lat（字段 4）：结果中没有这一列的值。可在参数设置中勾选。"},
        EraCase{2, {4, 5, 6, 9, 10, 11}, {}, "Lng Alt RelAlt Pitch Yaw",
                "所选字段不含位置列 Lat（字段 4）：结果中没有这一列的值。可在参数设置中勾选。"},
        EraCase{3, {6, 7, 8, 11, 12}, {13}, "GPSWeek Lat Lng GPSAlt R", ""},
        EraCase{4, {6, 7, 8, 11, 12}, {13}, "GPSWeek Lat Lng GPSAlt R", ""}),
    [](const auto& info) { return std::string(kCamEras[info.param.era].name); });

// Fields count from 1, which leaves 0 to mean that the format has no such column.
TEST(ColumnsByName, AnglesCountUnderEitherName) {
    const MessageFormat old = camFormat(kCamEras[2].fmtLine);
    const MessageFormat newest = camFormat(kCamEras[4].fmtLine);
    EXPECT_EQ(fieldOfColumn(old, "R"), 9);
    EXPECT_EQ(fieldOfColumn(newest, "Roll"), 11);
    EXPECT_EQ(fieldOfColumn(newest, "Yaw"), 13);
    EXPECT_EQ(fieldOfColumn(newest, "Y"), 13);
    // Names match exactly: no case folding, no other aliases.
    EXPECT_EQ(fieldOfColumn(old, "lat"), 0);
    EXPECT_EQ(fieldOfColumn(old, ""), 0);
    EXPECT_EQ(fieldOfColumn(newest, "I"), 2);
}

// Longitude under either spelling, whichever the log's format uses: the same table serves
// the fields chosen by name, the flight check and the exports.
TEST(ColumnsByName, LongitudeCountsUnderLngAndLon) {
    const MessageFormat lng = camFormat("FMT, 1, 23, CAM, QIHLLe, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt");
    const MessageFormat lon = camFormat("FMT, 1, 23, CAM, QIHLLe, TimeUS,GPSTime,GPSWeek,Lat,Lon,Alt");
    for (const char* name : {"Lng", "Lon"}) {
        EXPECT_EQ(fieldOfColumn(lng, name), 5) << name;
        EXPECT_EQ(fieldOfColumn(lon, name), 5) << name;
    }
    EXPECT_EQ(fieldsOf(chooseColumns(lon, splitColumnList("Lat,Lon,Alt"), 20).chosen), (std::vector<int>{4, 5, 6}));
}

// A name that the format lacks and a column past the limit are reported apart. The note gives the
// name as asked, with the format's own spelling in brackets where it differs, as for Yaw and Y.
TEST(ColumnsByName, LackingAndBeyondAreSaid) {
    const MessageFormat newest = camFormat(kCamEras[4].fmtLine);
    const ColumnChoice c = chooseColumns(newest, {"Lat", "Speed", "Yaw", "Foo"}, 12);
    EXPECT_EQ(fieldsOf(c.chosen), std::vector<int>{6});
    EXPECT_EQ(c.lacking, (std::vector<std::string>{"Speed", "Foo"}));
    EXPECT_EQ(cp936ToUtf8(columnChoiceNote(c)),
              "日志的格式中没有 Speed, Foo。 Yaw（Y）是字段 13，没有勾选框（可在 P_Morvane.ini 中设 CamSetV_13=1）。");
    EXPECT_EQ(columnChoiceNote(chooseColumns(newest, {"Lat"}, 12)), "");
    // The limit passed in decides, not a fixed 12: Lat is field 6, so a limit of 5 already puts it
    // beyond.
    EXPECT_EQ(cp936ToUtf8(columnChoiceNote(chooseColumns(newest, {"Lat"}, 5))),
              "Lat 是字段 6，没有勾选框（可在 P_Morvane.ini 中设 CamSetV_6=1）。");
}

// Blanks around a name are trimmed and empty items dropped, so a list of only commas and blanks
// chooses nothing.
TEST(ColumnsByName, ListSplitsAtCommas) {
    EXPECT_EQ(splitColumnList("Lat,Lng, Alt ,,Yaw"), (std::vector<std::string>{"Lat", "Lng", "Alt", "Yaw"}));
    EXPECT_TRUE(splitColumnList("").empty());
    EXPECT_TRUE(splitColumnList(" , ").empty());
}

TEST(PositionNote, UnknownFormatOrBothSelectedSaysNothing) {
    const MessageFormat f = camFormat(kCamEras[2].fmtLine);
    EXPECT_FALSE(missingPositionNote(nullptr, defaultFlags()));
    FieldFlags flags = defaultFlags();
    // In this era Lat is field 4, and the defaults already select Lng at field 5, so this one flag
    // completes the position.
    flags[4] = 1;
    EXPECT_FALSE(missingPositionNote(&f, flags));
    // A flag holding 2 does not select its field.
    flags[4] = 2;
    EXPECT_TRUE(missingPositionNote(&f, flags));
    // A format without the column says so.
    const MessageFormat odd = camFormat("FMT, 140, 20, CAM, QLL, TimeUS,Latitude,Lng");
    // Lng is field 3 here and is selected, so the note is about Lat alone; "Latitude" does not
    // count as Lat.
    FieldFlags lng;
    lng[3] = 1;
    EXPECT_EQ(cp936ToUtf8(missingPositionNote(&odd, lng).value()),
              "所选字段不含位置列 Lat（格式中没有）：结果中没有这一列的值。可在参数设置中勾选。");
}

// The note is spent per LogFileName: once take has given it, further calls give nothing until
// another log is chosen.
TEST(PositionNote, OncePerChosenLog) {
    Survey s;
    s.LogFormats.define(camFormat(kCamEras[2].fmtLine));
    s.CamSetV = defaultFlags();
    s.LogFileName = "/f/a.log";
    PositionNoteOnce once;
    EXPECT_FALSE(once.take(s, "TRIG"));  // no format for that keyword: nothing said, nothing spent
    EXPECT_TRUE(once.take(s, "CAM"));
    EXPECT_FALSE(once.take(s, "CAM"));
    s.LogFileName = "/f/b.log";
    EXPECT_TRUE(once.take(s, "CAM"));
    EXPECT_FALSE(once.take(s, "CAM"));
}

}  // namespace
}  // namespace morvane
