// A whole survey in the main window on a small sample flight: choose the log, read the
// trigger lines, extract the values, pair the photos and save, with the boxes scripted;
// the saved "P_Morvane.txt" is checked byte for byte.
#include <QApplication>
#include <QTest>

#include "tests/support/box_script.h"
#include "core/survey/survey.h"
#include "ui/U_Morvane_main.h"
#include "tests/support/window_files.h"

using namespace morvane::testing;

class SurveyWalkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    // The buttons are clicked in the order the work needs: the fast read takes the chosen log, the
    // extraction takes the lines it kept, the pairing takes the extracted values and the save
    // writes the pairs.
    void wholeSurveyInTheWindow() {
        QTemporaryDir tmp;
        const QString exeDir = tmp.filePath(QStringLiteral("程序"));
        const QString flight = tmp.filePath(QStringLiteral("航拍 2017"));
        const QString log = flight + QStringLiteral("/flight.log");
        // Eight lines, of which three start with CAM. The others are near misses: CAM inside an
        // FMT and a PARM line, the same values under TRIG, and a lower-case cam. The last line has
        // no line break and must count all the same.
        writeBytes(log,
                   "FMT, 136, 55, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw\r\n"
                   "PARM, 31266617, CAM_TRIGG_TYPE, 1\r\n"
                   "GPS, 377212686, 3, 282674400, 1946, 14, 0.71, 30.3484544, 100.0045820, 571.06, 5.01, 89.70, -0.02, 1\r\n"
                   "CAM, 378465386, 282675659, 1946, 30.3484552, 100.0047125, 571.71, 200.26, 571.14, 0.00, -0.29, 90.41\r\n"
                   "TRIG, 378465300, 282675659, 1946, 30.3484552, 100.0047125, 571.71, 200.26, 571.14, 0.00, -0.29, 90.41\r\n"
                   "cam, 379000000, lower case is no trigger record\r\n"
                   "CAM, 380965386, 282678159, 1946, 30.3484544, 100.0049735, 571.19, 199.74, 570.62, -0.37, -1.16, 90.82\r\n"
                   "CAM, 383465386, 282680659, 1946, 30.3484548, 100.0052345, 571.58, 200.13, 571.01, -0.74, 1.74, 91.23");
        // The names mix upper-case and lower-case extensions and one with Chinese characters,
        // which has to come out in CP936 in the saved file.
        for (const QString& photo : {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.jpg"), QStringLiteral("航拍_0003.jpg")})
            writeBytes(flight + QLatin1Char('/') + photo, "\xff\xd8\xff\xd9");
        writeBytes(flight + QStringLiteral("/notes.txt"), "not a photo");
        // The test writes no file of its own here, so the folder that receives the .txt and the
        // .ini is made explicitly.
        QDir().mkpath(exeDir);

        morvane::Survey survey;
        TF_log_Main w(survey, nativePath(exeDir + QStringLiteral("/P_Morvane")));
        w.show();
        BoxScript script;
        // The answer has to be queued before the click, because the file dialog opens while the
        // click is being handled.
        script.answerFile(log);

        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QCOMPARE(w.StatusBar1->panelText(3), QStringLiteral("IMG_0001.JPG"));
        // notes.txt and flight.log lie in the same folder and are not counted.
        QCOMPARE(w.StatusBar1->panelText(4), QStringLiteral("总3图"));
        QTest::mouseClick(w.BT_Fast, Qt::LeftButton);
        // Eight lines read, three kept.
        QCOMPARE(w.StatusBar1->panelText(0), QStringLiteral("8/3"));
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        QCOMPARE(w.StatusBar1->panelText(0), QStringLiteral("处理完总3行."));
        QTest::mouseClick(w.bt_CreatPos, Qt::LeftButton);
        QTest::mouseClick(w.Button3, Qt::LeftButton);

        const QString output = exeDir + QStringLiteral("/P_Morvane.txt");
        // Each row is a photo name, blanks and fields 5, 6, 7, 10 and 11 of the CAM line at the
        // same place in the order. The third row ends in CR LF too, although its log line had no
        // break.
        const QByteArray expected = QByteArray("IMG_0001.JPG     100.0047125, 571.71, 200.26, -0.29, 90.41,\r\n"
                                               "IMG_0002.jpg     100.0049735, 571.19, 199.74, -1.16, 90.82,\r\n") +
                                    cp936Bytes(QStringLiteral("航拍_0003.jpg")) +
                                    QByteArray("     100.0052345, 571.58, 200.13, 1.74, 91.23,\r\n");
        QCOMPARE(readBytes(output), expected);

        // The tips, the note that the default fields leave out Lat, the save's confirmation.
        QCOMPARE(script.boxes.size(), size_t{3});
        QCOMPARE(script.boxes[1].caption, QStringLiteral("提示"));
        QVERIFY(script.boxes[1].text.contains(QStringLiteral("Lat")));
        QCOMPARE(script.boxes[2].caption, QStringLiteral("提示"));
        QCOMPARE(script.boxes[2].text, QStringLiteral("文件已经存盘") + output);
        QCOMPARE(script.unansweredDialogs, 0);
        QVERIFY(QFile::exists(exeDir + QStringLiteral("/P_Morvane.ini")));
    }
};

QTEST_MAIN(SurveyWalkTest)
#include "survey_walk_test.moc"
