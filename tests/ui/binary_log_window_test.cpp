// 快速读取 on a binary log in the main window: the lines of its text form, and the damage
// that was skipped in one "提示" box after the read, once.
#include <QApplication>
#include <QTest>

#include "tests/support/box_script.h"
#include "core/survey/survey.h"
#include "ui/U_Morvane_main.h"
#include "tests/support/window_files.h"

using morvane::testing::BoxScript;
using morvane::testing::cp936Path;
using morvane::testing::writeBytes;

namespace {

QByteArray field(std::initializer_list<char> bytes) { return QByteArray(bytes.begin(), static_cast<int>(bytes.size())); }

// Pads the text with zero bytes to the fixed width of its column; a text longer than the width
// would be cut, so "FMT" in 4 bytes gets one zero after it.
QByteArray chars(const char* text, int width) {
    QByteArray b(text);
    b.resize(width, '\0');
    return b;
}

// One format record: 3 header bytes, type and length, then columns of 4, 16 and 64 bytes. That
// makes 3 + 2 + 4 + 16 + 64 = 89, the length the FMT record gives for itself below.
QByteArray fmt(char type, char length, const char* name, const char* format, const char* columns) {
    return QByteArray("\xA3\x95\x80", 3) + field({type, length}) + chars(name, 4) + chars(format, 16) + chars(columns, 64);
}

}  // namespace

class BinaryLogWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void damageIsToldOnceAfterTheRead() {
        QTemporaryDir tmp;
        const QString log = tmp.filePath(QStringLiteral("flight.bin"));
        // Two 16-bit values, low byte first, so 7 and 1; with the header the record has 7 bytes,
        // as its format record declares.
        const QByteArray cam = QByteArray("\xA3\x95\x88", 3) + field({7, 0}) + field({1, 0});
        // The five stray bytes stand between two whole CAM records, so the second one shows that
        // reading resumes after the damage.
        writeBytes(log, fmt('\x80', 89, "FMT", "BBnNZ", "Type,Length,Name,Format,Columns") +
                            fmt('\x88', 7, "CAM", "HH", "A,B") + cam + QByteArray("junk!") + cam);
        morvane::Survey survey;
        TF_log_Main w(survey, cp936Path(tmp.filePath(QStringLiteral("P_Morvane"))));
        w.show();
        BoxScript script;
        script.answerFile(log);
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        // Counted before the read, so that the second box can only come from it.
        QCOMPARE(script.boxes.size(), size_t{1});  // the tips
        QTest::mouseClick(w.BT_Fast, Qt::LeftButton);
        QCOMPARE(w.StatusBar1->panelText(0), QStringLiteral("4/2"));
        QCOMPARE(w.Memo1->toPlainText(), QStringLiteral("CAM, 7, 1\nCAM, 7, 1\n"));
        QCOMPARE(script.boxes.size(), size_t{2});
        QCOMPARE(script.boxes[1].caption, QStringLiteral("提示"));
        QCOMPARE(script.boxes[1].text, QStringLiteral("日志有损坏：跳过了 1 处，共 5 字节"));
    }
};

QTEST_MAIN(BinaryLogWindowTest)
#include "binary_log_window_test.moc"
