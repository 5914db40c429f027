// The window's language in the real program: Chinese with no locale set, under C and a
// Chinese locale; English when LANGUAGE, LC_ALL, LC_MESSAGES or LANG asks for it; --lang
// over all of them. Any other argument is a usage error on standard error, exit 2, before
// Qt starts (no display needed) and with no window. The program's trace (MORVANE_TRACE)
// names each window it shows with its title.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The title is the only thing these tests read the language from, so both strings must match the
// program's titles exactly.
const QString kChinese = QStringLiteral("【Morvane】无人机照片POS数据处理 V1.2");
const QString kEnglish = QStringLiteral("[Morvane] Drone Photo POS Processing V1.2");

using Variables = QList<QPair<QString, QString>>;

// The program in a folder of its own (its settings file lands there), with the locale
// variables given and no others.
struct Program {
    // The copy keeps the executable permission of the original, so it can be started from the
    // temporary folder.
    Program() {
        const QString exe = tmp.filePath(QStringLiteral("P_Morvane"));
        if (!QFile::copy(QStringLiteral(MORVANE_WINDOW), exe)) qFatal("cannot copy the program");
        env = QProcessEnvironment::systemEnvironment();
        // The locale of whoever runs the tests must not leak in: a row with no variables would
        // otherwise depend on the machine.
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LC_CTYPE"}) env.remove(QLatin1String(v));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.filePath(QStringLiteral("runtime")));
        QDir().mkpath(tmp.filePath(QStringLiteral("runtime")));
        // A runtime folder is expected to belong to its user alone, with mode 0700, so group and
        // others get no rights.
        QFile::setPermissions(tmp.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        process.setProcessEnvironment(env);
    }
    // A window that is shown runs until it is stopped, so the process is ended here, before tmp
    // removes the folder it runs from.
    ~Program() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    void start(const QStringList& args) {
        // The tests change env after the constructor has handed it over, so it is handed over
        // again just before the start.
        process.setProcessEnvironment(env);
        process.start(tmp.filePath(QStringLiteral("P_Morvane")), args);
    }
    // The title of the main window once the trace says it is shown; empty if it never is.
    QString mainWindowTitle() {
        const QByteArray prefix = "shown F_log_Main ";
        QByteArray err;
        // At most 200 waits of 100 ms, about 20 seconds; a process that ends ends the loop sooner.
        // All output so far stays in err and is split anew each time, so a prefix cut in two by a
        // read is still found.
        for (int i = 0; i < 200 && process.state() != QProcess::NotRunning; ++i) {
            process.waitForReadyRead(100);
            err += process.readAllStandardError();
            for (const QByteArray& line : err.split('\n'))
                if (line.startsWith(prefix)) return QString::fromUtf8(line.mid(prefix.size()));
        }
        return {};
    }

    QTemporaryDir tmp;
    QProcessEnvironment env;
    QProcess process;
};

}  // namespace

class LanguageChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void theLocaleOrTheOptionChoosesTheLanguage_data() {
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("title");
        // The stream operator cannot deduce a type from a bare braced list, so this lambda gives
        // the list the column's type.
        const auto v = [](std::initializer_list<QPair<QString, QString>> l) { return Variables(l); };
        QTest::newRow("no locale") << Variables{} << QStringList{} << kChinese;
        QTest::newRow("LANG=C") << v({{"LANG", "C"}}) << QStringList{} << kChinese;
        QTest::newRow("LANG=POSIX") << v({{"LANG", "POSIX"}}) << QStringList{} << kChinese;
        QTest::newRow("LANG=zh_CN.UTF-8") << v({{"LANG", "zh_CN.UTF-8"}}) << QStringList{} << kChinese;
        // A language that is neither Chinese nor English falls back to Chinese, just as no locale
        // does.
        QTest::newRow("LANG=de_DE.UTF-8") << v({{"LANG", "de_DE.UTF-8"}}) << QStringList{} << kChinese;
        QTest::newRow("LANG=en_US.UTF-8") << v({{"LANG", "en_US.UTF-8"}}) << QStringList{} << kEnglish;
        QTest::newRow("LANG=en") << v({{"LANG", "en"}}) << QStringList{} << kEnglish;
        QTest::newRow("LC_ALL over LANG") << v({{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}) << QStringList{} << kEnglish;
        QTest::newRow("LC_MESSAGES over LANG") << v({{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}) << QStringList{}
                                               << kChinese;
        // The list is tried from the left: fr is not offered and is passed over, then en is taken
        // before zh is reached. LANG alone would give Chinese.
        QTest::newRow("LANGUAGE first") << v({{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "fr:en:zh"}}) << QStringList{} << kEnglish;
        // With LANG=C the LANGUAGE list is ignored, so en has no effect here.
        QTest::newRow("LANGUAGE not under C") << v({{"LANG", "C"}, {"LANGUAGE", "en"}}) << QStringList{} << kChinese;
        QTest::newRow("--lang en over zh_CN") << v({{"LANG", "zh_CN.UTF-8"}}) << QStringList{"--lang", "en"} << kEnglish;
        QTest::newRow("--lang=en under C") << v({{"LANG", "C"}}) << QStringList{"--lang=en"} << kEnglish;
        QTest::newRow("--lang zh over en_US") << v({{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en"}}) << QStringList{"--lang", "zh"}
                                              << kChinese;
        // A repeated option is no error; the later value replaces the earlier one.
        QTest::newRow("the last --lang") << Variables{} << QStringList{"--lang", "zh", "--lang", "en"} << kEnglish;
    }
    void theLocaleOrTheOptionChoosesTheLanguage() {
        QFETCH(Variables, variables);
        QFETCH(QStringList, args);
        QFETCH(QString, title);
        Program p;
        // The constructor removed the locale variables, so the program sees exactly those of the
        // row.
        for (const auto& [name, value] : variables) p.env.insert(name, value);
        // The offscreen platform lets the window be shown without a display, and the trace reports
        // its title.
        p.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.env.insert(QStringLiteral("MORVANE_TRACE"), QStringLiteral("1"));
        p.start(args);
        QCOMPARE(p.mainWindowTitle(), title);
    }

    void anyOtherArgumentIsAUsageError_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown language") << QStringList{"--lang", "fr"} << "unknown language 'fr' for '--lang' (zh or en)";
        QTest::newRow("empty language") << QStringList{"--lang="} << "unknown language '' for '--lang' (zh or en)";
        // The texts in this column are only compared with the beginning of the message, so a row
        // may leave out its end.
        QTest::newRow("a locale name") << QStringList{"--lang", "en_US"} << "unknown language 'en_US'";
        QTest::newRow("no value") << QStringList{"--lang"} << "option '--lang' needs a value (zh or en)";
        QTest::newRow("unknown option") << QStringList{"--help"} << "unknown option '--help'";
        QTest::newRow("unknown option with a value") << QStringList{"--size=3"} << "unknown option '--size'";
        QTest::newRow("short option") << QStringList{"-l", "en"} << "unknown option '-l'";
        // A Qt option must not slip through to Qt. After a single dash the message names just the
        // first letter, so -platform is reported as -p.
        QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << "unknown option '-p'";
        QTest::newRow("a file") << QStringList{"flight.log"} << "unexpected argument 'flight.log'";
        QTest::newRow("a file after --lang") << QStringList{"--lang", "en", "flight.log"} << "unexpected argument 'flight.log'";
    }
    void anyOtherArgumentIsAUsageError() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        Program p;
        // No display at all: Qt would stop the program if it started.
        for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) p.env.remove(QLatin1String(v));
        p.env.insert(QStringLiteral("MORVANE_TRACE"), QStringLiteral("1"));
        p.start(args);
        // A program that opened its window instead of exiting would run into this limit of 10
        // seconds and fail the test.
        QVERIFY(p.process.waitForFinished(10000));
        // The exit code means something only after a normal exit. An abort by Qt for want of a
        // display would be caught here as a crash.
        QCOMPARE(p.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.process.exitCode(), 2);
        const QString err = QString::fromUtf8(p.process.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("P_Morvane: ") + says), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("\nUsage: P_Morvane [--lang zh|en]\n")), qPrintable(err));
        // The trace is on, so a window that was shown would have left such a line.
        QVERIFY(!err.contains(QStringLiteral("shown ")));
        QCOMPARE(p.process.readAllStandardOutput(), QByteArray());
        // Nothing was written beside the program.
        QCOMPARE(QDir(p.tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("P_Morvane")});
    }
};

// This process needs no GUI application of its own; the windows belong to the program it starts.
QTEST_GUILESS_MAIN(LanguageChoiceTest)
#include "language_choice_test.moc"
