// The command line's result against the window's: the same survey on the sample flight,
// clicked through F_log_Main up to 存盘, and run through morvane; the saved file and the
// program's output must be the same bytes.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/box_script.h"
#include "core/platform/native_path.h"
#include "core/survey/survey.h"
#include "ui/U_Morvane_main.h"

class CliEqualityTest : public QObject {
    Q_OBJECT

private:
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }

    // 日志文件, 快速读取, then the chosen commands, then 存盘, in a window whose program
    // folder is a fresh one (so its flags are the defaults); the saved bytes.
    static QByteArray windowSurvey(const QString& log, bool extract, bool photos) {
        QTemporaryDir exeDir;
        return windowSurvey(exeDir.path(), log, extract, photos);
    }
    static QByteArray windowSurvey(const QString& exeDir, const QString& log, bool extract, bool photos) {
        morvane::Survey survey;
        TF_log_Main w(survey, QFile::encodeName(exeDir + "/P_Morvane").toStdString());
        morvane::testing::BoxScript script;
        script.answerFile(log);
        w.Button2->click();
        w.BT_Fast->click();
        if (extract) w.Button1->click();
        if (photos) w.bt_CreatPos->click();
        w.Button3->click();
        return readAll(exeDir + "/P_Morvane.txt");
    }

    static QByteArray cli(QStringList args, int* status, const QString& program = QStringLiteral(MORVANE_CLI)) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        *status = p.exitCode();
        return p.readAllStandardOutput();
    }

private slots:
    void bothProgramsStandInOneFolder();
    void oneSettingsFileServesBoth();

    void savedFileEqualsTheProgramsOutput_data() {
        QTest::addColumn<bool>("extract");
        QTest::addColumn<bool>("photos");
        QTest::addColumn<QStringList>("args");
        const QStringList defaults{QStringLiteral("-f"), QStringLiteral("5-7,10-12")};
        QTest::newRow("whole survey") << true << true << defaults;
        QTest::newRow("no photos") << true << false << (defaults + QStringList{QStringLiteral("--no-photos")});
        QTest::newRow("no extraction") << false << true << QStringList{QStringLiteral("--no-extract")};
    }

    void savedFileEqualsTheProgramsOutput() {
        QFETCH(bool, extract);
        QFETCH(bool, photos);
        QFETCH(QStringList, args);
        const QString log = QStringLiteral(MORVANE_SAMPLE_FLIGHT "/flight.log");
        const QByteArray saved = windowSurvey(log, extract, photos);
        QVERIFY(saved.count("\r\n") == 6);

        int status = -1;
        QCOMPARE(cli(args + QStringList{QStringLiteral("-q"), log}, &status), saved);
        QCOMPARE(status, 0);

        QTemporaryDir out;
        const QString file = out.path() + "/pos.txt";
        QCOMPARE(cli(args + QStringList{QStringLiteral("-q"), QStringLiteral("-o"), file, log}, &status), QByteArray());
        QCOMPARE(status, 0);
        QCOMPARE(readAll(file), saved);
    }
};

// The build puts both programs in one folder, so that they read the same P_Morvane.ini.
void CliEqualityTest::bothProgramsStandInOneFolder() {
    QCOMPARE(QFileInfo(QStringLiteral(MORVANE_CLI)).absolutePath(), QFileInfo(QStringLiteral(MORVANE_WINDOW)).absolutePath());
}

// One settings file beside both programs, with flags other than the defaults: morvane
// without --fields prints what 存盘 saves after the window's start-up read that same file.
void CliEqualityTest::oneSettingsFileServesBoth() {
    QTemporaryDir folder;
    QVERIFY(QFile::copy(QStringLiteral(MORVANE_CLI), folder.filePath(QStringLiteral("morvane"))));
    QFile::setPermissions(folder.filePath(QStringLiteral("morvane")), QFile::ReadOwner | QFile::ExeOwner);
    QByteArray ini = "[Morvane_Setup_Value]\r\n";
    for (int n = 1; n <= 20; ++n) ini += "CamSetV_" + QByteArray::number(n) + "=" + (n == 4 || n == 9 ? "1" : "0") + "\r\n";
    QFile f(folder.filePath(QStringLiteral("P_Morvane.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();

    const QString log = QStringLiteral(MORVANE_SAMPLE_FLIGHT "/flight.log");
    const QByteArray saved = windowSurvey(folder.path(), log, true, true);
    QCOMPARE(saved.count("\r\n"), 6);
    QVERIFY(saved != windowSurvey(log, true, true));  // not the defaults
    int status = -1;
    QCOMPARE(cli({QStringLiteral("-q"), log}, &status, folder.filePath(QStringLiteral("morvane"))), saved);
    QCOMPARE(status, 0);
    QCOMPARE(readAll(folder.filePath(QStringLiteral("P_Morvane.ini"))), ini);
}

QTEST_MAIN(CliEqualityTest)
#include "cli_equality_test.moc"
