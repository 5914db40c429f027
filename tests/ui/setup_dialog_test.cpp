// The settings dialog: layout, the refresh on activation, the save into "P_Morvane.ini",
// a failed save, the sample-line strip, and showing and hiding.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <string>
#include <vector>

#include "core/flightlog/message_format.h"
#include "core/survey/survey.h"
#include "ui/modal_runner.h"
#include "ui/sample_strip.h"
#include "ui/u_Setup.h"

namespace {

// The boxes that the dialog opened, answered at once: icon, caption and text.
struct ShownBox {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};
std::vector<ShownBox> g_boxes;

constexpr bool kDesign[13] = {false, false, false, false, false, true, true, true, false, false, true, true, true};

QCheckBox* box(Tf_setup& d, int n) { return d.findChild<QCheckBox*>(QStringLiteral("CAM%1").arg(n)); }

// The INI file as key -> value, in file order; lines must end with CR LF.
std::map<std::string, std::string> readIni(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::map<std::string, std::string> keys;
    const QByteArray all = f.readAll();
    for (const QByteArray& line : all.split('\n')) {
        if (line.isEmpty()) continue;
        if (!line.endsWith('\r')) keys["<no CR>"] = line.toStdString();
        const QByteArray l = line.chopped(1);
        const qsizetype eq = l.indexOf('=');
        if (eq > 0) keys[l.left(eq).toStdString()] = l.mid(eq + 1).toStdString();
    }
    return keys;
}

void writeIni(const QString& path, const std::vector<std::string>& values) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    std::string text = "[Morvane_Setup_Value]\r\n";
    for (size_t i = 0; i < values.size(); ++i) text += "CamSetV_" + std::to_string(i + 1) + "=" + values[i] + "\r\n";
    f.write(text.data(), static_cast<qint64>(text.size()));
}

// Another of the program's windows, to move the activation away from the dialog.
void activate(QWidget& w) {
    w.show();
    w.raise();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

}  // namespace

class SetupDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Morvane"));
        morvane::ui::setModalAnswerer([](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box) return 0;
            g_boxes.push_back({box->icon(), box->windowTitle(), box->text()});
            return int{QMessageBox::Ok};
        });
    }
    void cleanupTestCase() { morvane::ui::setModalAnswerer({}); }

    void init() {
        g_boxes.clear();
        QVERIFY(tmp_.isValid());
        survey_ = morvane::Survey{};
        survey_.ExeDir = QDir(tmp_.path()).absolutePath().toStdString();
    }
    void cleanup() { QFile::remove(iniPath()); }

    void layoutAndDesignStates() {
        Tf_setup d(survey_);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.windowTitle(), QStringLiteral("参数设置"));
        QCOMPARE(d.size(), QSize(922, 252));
        QCOMPARE(d.minimumSize(), d.maximumSize());
        const Qt::WindowFlags f = d.windowFlags();
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        QCOMPARE(d.font().pixelSize(), 11);
        QCOMPARE(d.font().families().value(0), QStringLiteral("MS Sans Serif"));

        QCOMPARE(d.Image1->geometry(), QRect(40, 48, 859, 25));
        const int lefts[13] = {0, 48, 96, 192, 296, 344, 456, 552, 624, 688, 744, 808, 856};
        QWidget* previous = nullptr;
        for (int n = 1; n <= 12; ++n) {
            QCheckBox* b = box(d, n);
            QVERIFY(b);
            QCOMPARE(b->geometry(), QRect(lefts[n], 80, 25, 17));
            QVERIFY(b->text().isEmpty());
            QCOMPARE(b->isChecked(), kDesign[n]);
            QCOMPARE(b->toolTip(), QStringLiteral("字段 %1").arg(n));
            if (previous) QCOMPARE(previous->nextInFocusChain(), b);
            previous = b;
        }
        QCOMPARE(previous->nextInFocusChain(), d.BitBtn1);
        QCOMPARE(d.BitBtn1->text(), QStringLiteral("存盘"));
        QCOMPARE(d.BitBtn1->geometry(), QRect(712, 160, 75, 25));
    }

    // Each box below its segment: the box for flag n under text n-1 of the strip.
    void boxesStandBelowTheirSegments() {
        Tf_setup d(survey_);
        for (int n = 1; n <= 12; ++n) {
            const int stripX = box(d, n)->x() - d.Image1->x();
            const int segLeft = n == 1 ? 1 : morvane::ui::kStripTexts[n - 2].right + 1;
            const int segRight = morvane::ui::kStripTexts[n - 1].right;
            QVERIFY2(stripX >= segLeft - 2 && stripX <= segRight, qPrintable(QString::number(n)));
        }
    }

    void refresh_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("userSets");  // -1: the user leaves the box alone
        QTest::addColumn<bool>("expected");
        const struct {
            const char* name;
            int n, flag, userSets;
            bool expected;
        } rows[] = {
            {"flag 1 checks an unchecked design box", 1, 1, -1, true},
            {"flag 0 unchecks a checked design box", 5, 0, -1, false},
            {"flag 2 keeps the checked design state", 5, 2, -1, true},
            {"flag 7 keeps the unchecked design state", 1, 7, -1, false},
            {"flag 1 undoes a user's uncheck", 6, 1, 0, true},
            {"flag 0 undoes a user's check", 2, 0, 1, false},
            {"flag 2 keeps a user's uncheck", 5, 2, 0, false},
            {"flag 7 keeps a user's check", 1, 7, 1, true},
            {"flag -1 keeps a user's check", 12, -1, 1, true},
        };
        for (const auto& r : rows) QTest::newRow(r.name) << r.n << r.flag << r.userSets << r.expected;
    }
    void refresh() {
        QFETCH(int, n);
        QFETCH(int, flag);
        QFETCH(int, userSets);
        QFETCH(bool, expected);
        QWidget mainWindow;
        Tf_setup d(survey_);
        survey_.CamSetV[n] = flag;
        if (userSets >= 0) box(d, n)->setChecked(userSets == 1);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(box(d, n)->isChecked(), expected);
        // The other boxes: their flags are 0, so every one of them is unchecked.
        for (int other = 1; other <= 12; ++other)
            if (other != n) QVERIFY(!box(d, other)->isChecked());
    }

    // An unsaved change is undone by the next activation: from the main window and back,
    // or closed and shown again.
    void activationUndoesUnsavedChange() {
        for (int n : {5, 6, 7, 10, 11, 12}) survey_.CamSetV[n] = 1;
        QWidget mainWindow;
        Tf_setup d(survey_);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(box(d, 6), Qt::LeftButton);
        QVERIFY(!box(d, 6)->isChecked());
        activate(mainWindow);
        QVERIFY(!box(d, 6)->isChecked());  // nothing refreshes while the dialog is inactive
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(box(d, 6)->isChecked());

        QTest::mouseClick(box(d, 6), Qt::LeftButton);
        d.close();
        QVERIFY(!d.isVisible());
        QVERIFY(!box(d, 6)->isChecked());  // closing changes no box
        activate(mainWindow);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(box(d, 6)->isChecked());
        QCOMPARE(survey_.CamSetV[6], 1);
        QCOMPARE(readIni(iniPath()).size(), size_t{0});  // closing saved nothing
    }

    // Coming back from a modal box (the error box of a failed save) is no change of form:
    // the boxes stay as the user left them.
    void returnFromModalBoxKeepsBoxes() {
        survey_.CamSetV[6] = 1;
        QWidget mainWindow;
        Tf_setup d(survey_);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(box(d, 6), Qt::LeftButton);
        QWidget modalBox;
        modalBox.setWindowModality(Qt::ApplicationModal);
        activate(modalBox);
        modalBox.close();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(!box(d, 6)->isChecked());
        // The next real change of form refreshes again.
        activate(mainWindow);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(box(d, 6)->isChecked());
    }

    void save_data() {
        QTest::addColumn<bool>("userUnchecksCam6");
        QTest::newRow("no change") << false;
        QTest::newRow("CAM6 unchecked") << true;
    }
    // All twelve keys are rewritten with the boxes' states; keys 13 to 20 stay as they were.
    void save() {
        QFETCH(bool, userUnchecksCam6);
        writeIni(iniPath(), {"$1", "2", "0", "1", "2", "1", " 1", "7", "0", "1", "1", "abc",  //
                             "$1", "2", "7", "x", "1", "0", "", "-1"});
        const int32_t loaded[21] = {0, 1, 2, 0, 1, 2, 1, 1, 7, 0, 1, 1, 5, 1, 2, 7, 0, 1, 0, 0, 0};
        for (int n = 1; n <= 20; ++n) survey_.CamSetV[n] = loaded[n];
        QWidget mainWindow;
        Tf_setup d(survey_);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // After the refresh: 1 checks, 0 unchecks, others keep the design state.
        const bool shown[13] = {false, true, false, false, true, true, true, true, false, false, true, true, true};
        for (int n = 1; n <= 12; ++n) QCOMPARE(box(d, n)->isChecked(), shown[n]);
        if (userUnchecksCam6) QTest::mouseClick(box(d, 6), Qt::LeftButton);

        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);

        QVERIFY(g_boxes.empty());  // the save shows no message
        QVERIFY(d.isVisible());
        const auto ini = readIni(iniPath());
        QVERIFY(!ini.count("<no CR>"));
        for (int n = 1; n <= 12; ++n) {
            const bool checked = shown[n] && !(userUnchecksCam6 && n == 6);
            QCOMPARE(box(d, n)->isChecked(), checked);
            QCOMPARE(survey_.CamSetV[n], checked ? 1 : 0);
            QCOMPARE(ini.at("CamSetV_" + std::to_string(n)), std::string(checked ? "1" : "0"));
        }
        const char* untouched[21] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, "$1", "2", "7", "x", "1",
                                     "0", "", "-1"};
        for (int n = 13; n <= 20; ++n) {
            QCOMPARE(ini.at("CamSetV_" + std::to_string(n)), std::string(untouched[n]));
            QCOMPARE(survey_.CamSetV[n], loaded[n]);
        }
    }

    // The file cannot be made (the program's folder lies below a regular file): the save
    // ends at CAM1, whose flag already holds its new value; the others keep theirs.
    void failedSaveStopsAtFirstBox() {
        QFile blocker(tmp_.filePath(QStringLiteral("regularfile")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        survey_.ExeDir = tmp_.filePath(QStringLiteral("regularfile/sub")).toStdString();
        for (int n = 1; n <= 12; ++n) survey_.CamSetV[n] = 2;
        QWidget mainWindow;
        Tf_setup d(survey_);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(box(d, 1), Qt::LeftButton);  // CAM1 checked, flag 1 still 2

        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);

        QCOMPARE(g_boxes.size(), size_t{1});
        QCOMPARE(g_boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(g_boxes[0].caption, QStringLiteral("Morvane"));
        QCOMPARE(g_boxes[0].text,
                 QStringLiteral("Unable to write to %1/P_Morvane.ini.").arg(QString::fromStdString(survey_.ExeDir)));
        QCOMPARE(survey_.CamSetV[1], 1);
        for (int n = 2; n <= 12; ++n) QCOMPARE(survey_.CamSetV[n], 2);
        QVERIFY(d.isVisible());
        QVERIFY(box(d, 1)->isChecked());
        for (int n = 2; n <= 12; ++n) QCOMPARE(box(d, n)->isChecked(), kDesign[n]);
    }

    void stripPixels() {
        const QImage strip = morvane::ui::drawSampleStrip();
        QCOMPARE(strip.size(), QSize(859, 25));
        const QRgb white = qRgb(255, 255, 255), beige = qRgb(236, 233, 216), red = qRgb(255, 0, 0),
                   black = qRgb(0, 0, 0);
        auto px = [&](int x, int y) { return strip.pixel(x, y) & 0xFFFFFF; };
        QCOMPARE(px(0, 0) | 0xFF000000, beige);
        QCOMPARE(px(400, 0) | 0xFF000000, beige);
        QCOMPARE(px(0, 24) | 0xFF000000, beige);
        QCOMPARE(px(100, 23) | 0xFF000000, white);
        QCOMPARE(px(500, 2) | 0xFF000000, white);
        for (int x : {49, 50, 149, 573, 639}) {
            QCOMPARE(strip.pixel(x, 0), beige);
            for (int y = 1; y <= 24; ++y) QCOMPARE(strip.pixel(x, y), red);
        }
        for (int x : {251, 299, 300, 406, 509, 574, 704, 705, 753, 798})
            for (int y = 0; y <= 24; ++y) QCOMPARE(strip.pixel(x, y), red);

        // Every point is one of the four colours: no smoothing anywhere.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 859; ++x) {
                const QRgb c = strip.pixel(x, y);
                QVERIFY2(c == white || c == beige || c == red || c == black, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }

        // Each text's black reaches exactly over its tabled columns, within rows 6 to 21,
        // and its digits or capitals reach the top row 6.
        auto blackInColumn = [&](int x, int fromRow, int toRow) {
            for (int y = fromRow; y <= toRow; ++y)
                if (strip.pixel(x, y) == black) return true;
            return false;
        };
        int nextFree = 1;
        for (const morvane::ui::StripText& t : morvane::ui::kStripTexts) {
            for (int x = nextFree; x < t.left; ++x) QVERIFY2(!blackInColumn(x, 0, 24), t.text);
            QVERIFY2(blackInColumn(t.left, 0, 24), t.text);
            QVERIFY2(blackInColumn(t.right, 0, 24), t.text);
            for (int x = t.left; x <= t.right; ++x) QVERIFY2(!blackInColumn(x, 0, 5) && !blackInColumn(x, 22, 24), t.text);
            bool topRow = false;
            for (int x = t.left; x <= t.right; ++x) topRow = topRow || strip.pixel(x, 6) == black;
            QVERIFY2(topRow, t.text);
            nextFree = t.right + 1;
        }
        QCOMPARE(nextFree, 859);
        // The commas reach down to row 21; "272.36" has none and ends on row 19.
        QVERIFY(blackInColumn(45, 20, 21) || blackInColumn(44, 20, 21) || blackInColumn(46, 20, 21));
        for (int x = 805; x <= 858; ++x) QVERIFY(!blackInColumn(x, 20, 24));
        // Inside "CAM,": the C's stroke at its left.
        bool cam = false;
        for (int y = 6; y <= 19; ++y) cam = cam || strip.pixel(3, y) == black || strip.pixel(2, y) == black;
        QVERIFY(cam);
        // The dialog shows exactly this picture.
        Tf_setup d(survey_);
        QCOMPARE(d.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), strip);
    }

    void singleInstanceCentredThenKeptWhereLeft() {
        QWidget mainWindow;
        Tf_setup d(survey_);
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QRect screen = d.screen()->availableGeometry();
        // Centred up to the frame, which is not known before the first showing.
        const QPoint off = d.geometry().center() - screen.center();
        QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 4, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));

        d.move(37, 41);
        const QPoint left = d.pos();
        activate(mainWindow);
        d.showAndActivate();  // while open, behind the main window: to the front, same place
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.pos(), left);
        d.close();
        d.showAndActivate();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.pos(), left);
        QCOMPARE(QApplication::topLevelWidgets().count(&d), 1);
    }

private:
    QString iniPath() const { return QString::fromStdString(survey_.ExeDir) + QStringLiteral("/P_Morvane.ini"); }

    QTemporaryDir tmp_;
    morvane::Survey survey_;
};

QTEST_MAIN(SetupDialogTest)
#include "setup_dialog_test.moc"
