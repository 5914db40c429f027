// The settings dialog's preview: the values that the boxes pick from the working text's
// first keyword line, updated on each click; the column names from the log's FMT line in the
// preview and the boxes' tooltips; the button that ticks the position and attitude columns.
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include "tests/support/box_script.h"
#include "core/flightlog/message_format.h"
#include "core/survey/survey.h"
#include "ui/U_Morvane_main.h"
#include "ui/u_Setup.h"
#include "tests/support/window_files.h"

using morvane::testing::BoxScript;
using morvane::testing::cp936Path;
using morvane::testing::writeBytes;

namespace {

// Field numbers count the values after the keyword from 1, and box n stands for field n. Here Lat
// is 4, Lng 5, Alt 6, RelAlt 7, Roll 9, Pitch 10 and Yaw 11, so box 12 has no column.
const char* const k2016 = "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw";
const char* const kNewest = "FMT, 136, 52, CAM, QBHIHLLeeefff, TimeUS,I,Img,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,R,P,Y";
const char* const kLine2016 = "CAM, 378465386, 282675659, 1946, 30.3484552, 100.0047125, 571.71, 200.26, 571.14, 0.00, -0.29, 90.41";
const char* const kLineNewest =
    "CAM, 378465386, 0, 17, 282675659, 1946, 30.3484552, 100.0047125, 571.71, 200.26, 571.14, 0.5, -0.25, 90.5";

// Finds a box by its object name, CAM1 to CAM12. The result is null for another number, and the
// callers use it unchecked, so n must stay within 1 to 12.
QCheckBox* box(Tf_setup& d, int n) { return d.findChild<QCheckBox*>(QStringLiteral("CAM%1").arg(n)); }

// The preview's cells as "name=value", left to right.
QStringList cells(Tf_setup& d) {
    QStringList out;
    // Nothing is sorted here: findChildren walks the child tree in order, so name i belongs to
    // value i only while the panel holds both kinds of label in the same order.
    const auto names = d.PreviewPanel->findChildren<QLabel*>(QStringLiteral("PreviewName"));
    const auto values = d.PreviewPanel->findChildren<QLabel*>(QStringLiteral("PreviewValue"));
    // A lone cell that no expected list contains makes the caller's comparison fail with a
    // readable text, and keeps the loop below from indexing past the shorter list.
    if (names.size() != values.size()) return {QStringLiteral("<names and values differ>")};
    for (qsizetype i = 0; i < names.size(); ++i) out << names[i]->text() + QLatin1Char('=') + values[i]->text();
    return out;
}

QStringList checked(Tf_setup& d) {
    QStringList out;
    for (int n = 1; n <= 12; ++n)
        if (box(d, n)->isChecked()) out << QString::number(n);
    return out;
}

}  // namespace

// The dialog under test reads two things: the formats and saved choice in survey_, and the working
// line through a callback onto line_ and keyword_. A test sets these before dialog(), or changes
// them later and calls refreshPreview().
class SetupPreviewTest : public QObject {
    Q_OBJECT

    morvane::Survey survey_;
    // Empty means that the working text has no line with the keyword, and the dialog then shows
    // its sample line.
    std::optional<std::string> line_;
    std::string keyword_ = "CAM";

    // The callback reads the members each time it is called, so a later change of line_ or
    // keyword_ shows at the next refresh without a new dialog. It captures this, so the dialog
    // must not outlive the test object.
    std::unique_ptr<Tf_setup> dialog() {
        auto d = std::make_unique<Tf_setup>(survey_);
        d->setWorkingLineSource([this] { return Tf_setup::WorkingLine{keyword_, line_}; });
        return d;
    }
    // Clears first, so that the log knows exactly one format afterwards. The parse result is
    // dereferenced unchecked, so fmt must be a well-formed FMT line.
    void formats(const char* fmt) {
        survey_.LogFormats.clear();
        survey_.LogFormats.define(*morvane::parseFmtLine(fmt));
    }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }
    void init() {
        survey_ = morvane::Survey{};
        line_.reset();
        keyword_ = "CAM";
    }

    void newControlsStandInTheFreeSpaceAfterTheOthersInTabOrder() {
        formats(k2016);  // the button takes the focus only while it can act
        auto d = dialog();
        // The fixed numbers keep the three new controls apart from one another, which the loop
        // below does not compare: the panel ends at y 136, the note runs from 138 to 155 and the
        // button begins at 160.
        QCOMPARE(d->PreviewPanel->geometry(), QRect(40, 102, 859, 34));
        QCOMPARE(d->PreviewNote->geometry(), QRect(40, 138, 859, 17));
        QCOMPARE(d->bt_ByName->geometry(), QRect(40, 160, 130, 25));
        for (QWidget* added : {d->PreviewPanel, static_cast<QWidget*>(d->PreviewNote), static_cast<QWidget*>(d->bt_ByName)}) {
            QVERIFY(!added->geometry().intersects(d->BitBtn1->geometry()));
            QVERIFY(!added->geometry().intersects(d->Image1->geometry()));
            for (int n = 1; n <= 12; ++n) QVERIFY(!added->geometry().intersects(box(*d, n)->geometry()));
        }
        d->showAndActivate();
        // Keyboard focus moves only in an active window; without this wait focusWidget() could
        // still be null when the Tab keys are checked.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->BitBtn1->setFocus();
        QTest::keyClick(d->BitBtn1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d->bt_ByName);
        QTest::keyClick(d->bt_ByName, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(*d, 1));
    }

    void previewFollowsEachClick() {
        formats(k2016);
        line_ = kLine2016;
        auto d = dialog();
        // A new dialog has boxes 5, 6, 7, 10 and 11 ticked. The values keep the blank in front as
        // it stands in the line, and the last one gets a comma although the line ends in 90.41
        // without one.
        QCOMPARE(cells(*d), (QStringList{"Lng= 100.0047125,", "Alt= 571.71,", "RelAlt= 200.26,", "Pitch= -0.29,",
                                         "Yaw= 90.41,"}));
        QCOMPARE(QString::fromStdString(d->preview().output), QStringLiteral(" 100.0047125, 571.71, 200.26, -0.29, 90.41,"));
        QVERIFY(d->PreviewNote->text().contains(QStringLiteral("工作文本中第一个以 CAM 开头的行")));
        // Lat is ticked last but comes first: the cells follow the field order, not the order of
        // the clicks.
        box(*d, 4)->click();
        QCOMPARE(cells(*d).first(), QStringLiteral("Lat= 30.3484552,"));
        box(*d, 10)->click();
        QVERIFY(!cells(*d).contains(QStringLiteral("Pitch= -0.29,")));
        // Five cells, plus Lat, minus Pitch.
        QCOMPARE(cells(*d).size(), 5);
        // The sample line stands in when the working text has no line with the keyword.
        line_.reset();
        d->refreshPreview();
        QVERIFY(d->preview().fromSample);
        QCOMPARE(cells(*d).first(), QStringLiteral("Lat= 30.3484544,"));
        QVERIFY(d->PreviewNote->text().contains(QStringLiteral("样例行")));
        // The refresh on activation puts the boxes back, and the preview follows them.
        for (int n : {5, 6, 7, 10, 11, 12}) survey_.CamSetV[n] = 1;
        // CamSetV[4] is still 0, so activation unticks the Lat box clicked above and Lng leads
        // again, now with the sample line's value.
        d->FormActivate();
        QCOMPARE(cells(*d).first(), QStringLiteral("Lng= 100.004582,"));
    }

    void tooltipsNameTheColumnOnlyWhenTheFormatIsKnown() {
        auto d = dialog();
        QCOMPARE(box(*d, 5)->toolTip(), QStringLiteral("字段 5"));
        QVERIFY(!d->bt_ByName->isEnabled());
        QCOMPARE(d->bt_ByName->toolTip(), QStringLiteral("日志中没有 CAM 的 FMT 行，不知道哪一列是哪个值"));
        QCOMPARE(cells(*d).first(), QStringLiteral("= 100.004582,"));  // values without names
        formats(k2016);
        d->refreshPreview();
        QCOMPARE(box(*d, 4)->toolTip(), QStringLiteral("字段 4: Lat"));
        QCOMPARE(box(*d, 5)->toolTip(), QStringLiteral("字段 5: Lng"));
        QCOMPARE(box(*d, 12)->toolTip(), QStringLiteral("字段 12"));  // past the last column
        QVERIFY(d->bt_ByName->isEnabled());
        // Another keyword, another format: TRIG has none here.
        keyword_ = "TRIG";
        // The CAM format is still defined, so the names must vanish because the lookup goes by the
        // current keyword.
        d->refreshPreview();
        QCOMPARE(box(*d, 5)->toolTip(), QStringLiteral("字段 5"));
        QVERIFY(!d->bt_ByName->isEnabled());
        QVERIFY(d->bt_ByName->toolTip().contains(QStringLiteral("TRIG")));
    }

    // The boxes column lists the ticks expected after the click, and note the ending of the
    // preview's note; an empty note means that every wanted column has a box.
    void byNameTicksExactlyThePositionAndAttitudeBoxes_data() {
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("note");
        QTest::newRow("2016") << k2016 << kLine2016 << QStringList{"4", "5", "6", "9", "10", "11"} << QString();
        QTest::newRow("newest, Y is field 13")
            << kNewest << kLineNewest << QStringList{"6", "7", "8", "11", "12"}
            << QStringLiteral("Yaw（Y）是字段 13，没有勾选框（可在 P_Morvane.ini 中设 CamSetV_13=1）。");
        // With Alt and Yaw missing, the four columns that exist are still ticked, and the note
        // names the other two.
        QTest::newRow("no Alt") << "FMT, 136, 30, CAM, QLLcc, TimeUS,Lat,Lng,Roll,Pitch" << "CAM, 1, 2, 3, 4, 5"
                                << QStringList{"2", "3", "4", "5"} << QStringLiteral("日志的格式中没有 Alt, Yaw。");
    }
    void byNameTicksExactlyThePositionAndAttitudeBoxes() {
        QFETCH(QString, fmt);
        QFETCH(QString, line);
        QFETCH(QStringList, boxes);
        QFETCH(QString, note);
        formats(qPrintable(fmt));
        // The line must be in place before dialog(), since nothing refreshes the preview between
        // there and the click.
        line_ = line.toStdString();
        auto d = dialog();
        box(*d, 1)->setChecked(true);  // a box outside the choice is cleared
        QTest::mouseClick(d->bt_ByName, Qt::LeftButton);
        QCOMPARE(checked(*d), boxes);
        if (note.isEmpty())
            QVERIFY(!d->PreviewNote->text().contains(QStringLiteral("字段 1")));
        else
            QVERIFY2(d->PreviewNote->text().endsWith(note), qPrintable(d->PreviewNote->text()));
        // The preview shows the chosen values under their names; nothing is saved yet.
        QCOMPARE(cells(*d).size(), boxes.size());
        // Lat has the lowest field of the chosen ones in all three rows: 4, 6 and 2.
        QVERIFY(cells(*d).first().startsWith(QStringLiteral("Lat=")));
        QCOMPARE(survey_.CamSetV[1], 0);
    }

    void mainWindowHandsTheWorkingTextsFirstLine() {
        QTemporaryDir tmp;
        const QString log = tmp.filePath(QStringLiteral("flight/f.log"));
        // Two CAM lines follow a GPS line, so the check of preview().line proves that the first
        // line with the keyword is taken.
        writeBytes(log, QByteArray(k2016) + "\r\nGPS, 1, 2\r\n" + kLine2016 + "\r\nCAM, 2, 3, 4, 5, 6, 7\r\n");
        auto w = std::make_unique<TF_log_Main>(survey_, cp936Path(tmp.filePath(QStringLiteral("P_Morvane"))));
        Tf_setup d(survey_);
        w->setSetupDialog(&d);
        w->show();
        formats(k2016);  // as the fast read finds it in the log
        BoxScript script;
        script.answerFile(log);
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        // Choosing the log brings no working text yet; the fast read below does.
        QVERIFY(d.preview().fromSample);
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        // Each command refreshes the preview, open dialog or not.
        QVERIFY(!d.preview().fromSample);
        QCOMPARE(QString::fromStdString(d.preview().line), QString::fromLatin1(kLine2016));
        // The user's edits count before the next command takes them.
        w->Memo1->moveCursor(QTextCursor::Start);
        // Typed at the start and closed with Return, this becomes a line of its own ahead of the
        // CAM line that was first.
        QTest::keyClicks(w->Memo1, QStringLiteral("CAM, 9, 9, 9, 9, 9,"));
        QTest::keyClick(w->Memo1, Qt::Key_Return);
        d.refreshPreview();
        QCOMPARE(QString::fromStdString(d.preview().line), QStringLiteral("CAM, 9, 9, 9, 9, 9,"));
        // The typed line has five values, so of the ticked fields 5, 6, 7, 10 and 11 only field 5
        // has something to show.
        QCOMPARE(cells(d), QStringList{"Lng= 9,"});
        // The keyword box counts as it is now: the working text holds no GPS line.
        w->Edit1->setText(QStringLiteral("GPS"));
        d.refreshPreview();
        QVERIFY(d.preview().fromSample);
        QCOMPARE(box(d, 5)->toolTip(), QStringLiteral("字段 5"));
    }
};

QTEST_MAIN(SetupPreviewTest)
#include "setup_preview_test.moc"
