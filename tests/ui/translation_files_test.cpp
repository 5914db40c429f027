// The translators' files (ui/translations/*.ts): every entry finished, with the values of
// its source ("%1", "%v") and its leading and trailing spaces, and no Chinese left in an
// English one; each file exactly what lupdate makes of the window's sources now (no text
// of the window missing, none left over); every Chinese text in the window's code given to
// a translation call (a text painted or set without one would stay Chinese, unseen by
// lupdate); and the .qm built into the program holding each translation as the file gives it.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <vector>

#include "tests/support/cjk_text.h"

using morvane::testing::hasCjk;

namespace {

// An empty type means the entry is finished; otherwise it holds the type attribute of the
// translation element, such as "unfinished".
struct Entry {
    QString context, source, translation, type;
};

struct TsFile {
    QString path, language;
    std::vector<Entry> entries;
};

// Walks the XML once and relies on the order within the file: a context's name comes before its
// messages, and a message's source before its translation, which completes the entry and stores
// it.
TsFile readTs(const QString& path) {
    TsFile file{path, {}, {}};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&f);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            file.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts afresh with the current context, so that nothing of the message before is
            // carried over.
            entry = {context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The attribute must be read first: readElementText moves the reader on to the end
            // tag, where the attributes are gone.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            file.entries.push_back(entry);
        }
    }
    // atEnd() is true after an error too, so a damaged file would otherwise pass for a shorter
    // one. A child element inside a text read above also ends here, as readElementText refuses it
    // by default.
    if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return file;
}

std::vector<TsFile> tsFiles() {
    std::vector<TsFile> files;
    const QDir dir(QStringLiteral(MORVANE_TRANSLATIONS));
    for (const QString& name : dir.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name))
        files.push_back(readTs(dir.filePath(name)));
    return files;
}

// The values a text takes, in order of their numbers: "%1".."%99", and the progress bar's.
QStringList valuesOf(const QString& text) {
    static const QRegularExpression value(QStringLiteral("%(?:[0-9]{1,2}|[vmp])"));
    QStringList found;
    for (auto it = value.globalMatch(text); it.hasNext();) found << it.next().captured();
    // Sorting lets a translation put its values in another order: "%2 of %1" matches "%1 / %2".
    // Repeats are kept, so "%1 %1" does not match "%1".
    found.sort();
    return found;
}

// Counts the white space at each end by the length lost when it is removed: two spaces, "ab" and
// one space give 5 - 3 and 5 - 4, so "2/1".
QString edgeSpaces(const QString& text) {
    const qsizetype lead = text.size() - QString(text).remove(QRegularExpression(QStringLiteral("^\\s+"))).size();
    const qsizetype trail = text.size() - QString(text).remove(QRegularExpression(QStringLiteral("\\s+$"))).size();
    return QStringLiteral("%1/%2").arg(lead).arg(trail);
}

QString where(const Entry& e) { return e.context + QStringLiteral(": ") + e.source; }

struct Literal {
    qsizetype start, end;  // the quotes, in the code
    QString text;
};

// A source file with its comments blanked out, and its string literals in order.
QString codeOf(const QString& source, std::vector<Literal>& literals) {
    // Comments are overwritten character by character, never cut out, so positions in the literals
    // stay valid in the returned code.
    QString code = source;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            for (; i < code.size() && code[i] != QLatin1Char('\n'); ++i) code[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? code.size() : end + 2;
            for (; i < stop; ++i)
                if (code[i] != QLatin1Char('\n')) code[i] = QLatin1Char(' ');
            --i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype start = i;
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal. Character literals are passed over in the same way but not recorded, so
            // that '"' opens no string.
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == QLatin1Char('\\')) ++i;
            if (c == QLatin1Char('"')) literals.push_back({start, i, code.mid(start + 1, i - start - 1)});
        }
    }
    return code;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. A failed check returns from its slot at
// once, so a loop over entries reports only the first one that fails.
class TranslationFilesTest : public QObject {
    Q_OBJECT

private slots:
    // The other tests that loop over tsFiles() would pass without checking anything if the folder
    // held no .ts file; this one fails then.
    void thereIsAnEnglishFile() {
        const auto files = tsFiles();
        QVERIFY(!files.empty());
        bool english = false;
        for (const TsFile& f : files) english = english || f.language.startsWith(QLatin1String("en"));
        QVERIFY(english);
    }

    void everyEntryIsFinishedAndKeepsItsValues() {
        for (const TsFile& f : tsFiles()) {
            QVERIFY2(!f.entries.empty(), qPrintable(f.path));
            for (const Entry& e : f.entries) {
                // "unfinished", and also "vanished" or "obsolete": a text the window no longer has.
                QVERIFY2(e.type.isEmpty(), qPrintable(QStringLiteral("%1 is %2").arg(where(e), e.type)));
                QVERIFY2(!e.translation.trimmed().isEmpty(), qPrintable(where(e) + QStringLiteral(" has no translation")));
                QVERIFY2(valuesOf(e.translation) == valuesOf(e.source),
                         qPrintable(QStringLiteral("%1 -> %2: the values differ").arg(where(e), e.translation)));
                QVERIFY2(edgeSpaces(e.translation) == edgeSpaces(e.source),
                         qPrintable(QStringLiteral("%1 -> '%2': the spaces at its ends differ").arg(where(e), e.translation)));
                // A prefix is compared, so "en" and "en_US" both count. Files of other languages
                // may keep such characters.
                if (f.language.startsWith(QLatin1String("en")))
                    QVERIFY2(!hasCjk(e.translation), qPrintable(QStringLiteral("%1 -> %2").arg(where(e), e.translation)));
            }
        }
    }

    void filesAreWhatLupdateMakesOfTheSources() {
        for (const TsFile& f : tsFiles()) {
            // Lupdate rewrites the file it is given, so it works on a copy. The folder is declared
            // before the files opened below and thus removed after they are closed.
            QTemporaryDir tmp;
            const QString copy = tmp.filePath(QFileInfo(f.path).fileName());
            QVERIFY(QFile::copy(f.path, copy));
            // The options of the build's update target (ui/CMakeLists.txt).
            QProcess lupdate;
            lupdate.setWorkingDirectory(QStringLiteral(MORVANE_SOURCE));
            // The paths "." and "ui" are relative to the working directory set above. Without
            // obsolete entries and locations, a text left over shows as a difference, while code
            // that merely moved to another line does not.
            lupdate.start(QStringLiteral(MORVANE_LUPDATE),
                          {QStringLiteral("-source-language"), QStringLiteral("zh_CN"), QStringLiteral("-no-obsolete"),
                           QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-I"), QStringLiteral("."),
                           QStringLiteral("ui"), QStringLiteral("-ts"), copy});
            // This is false after 60 seconds and also when lupdate could not be started; the exit
            // code means something only once it has finished.
            QVERIFY(lupdate.waitForFinished(60000));
            QCOMPARE(lupdate.exitCode(), 0);
            QFile a(f.path), b(copy);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QVERIFY2(a.readAll() == b.readAll(),
                     qPrintable(QStringLiteral("%1 is not up to date with the sources: build the target morvane_ui_lupdate, "
                                               "then translate what it added")
                                    .arg(f.path)));
        }
    }

    void everyChineseTextOfTheWindowIsTranslated() {
        int files = 0, translated = 0;
        QStringList bare;
        QDirIterator it(QStringLiteral(MORVANE_SOURCE "/ui"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++files;
            std::vector<Literal> literals;
            const QString code = codeOf(QString::fromUtf8(f.readAll()), literals);
            for (size_t n = 0; n < literals.size(); ++n) {
                if (!hasCjk(literals[n].text)) continue;
                // What stands before it, past the literals it is joined to ("a" "b").
                qsizetype before = literals[n].start;
                // For the "b" of Texts::tr("a" "b"), the gap back to "a" is blank, so before moves
                // to the opening quote of "a", and the call is found in front of it. Blanked
                // comments count as a blank gap; a comma ends the walk.
                for (size_t k = n; k > 0;) {
                    const QString gap = code.mid(literals[k - 1].end + 1, before - literals[k - 1].end - 1);
                    if (!gap.trimmed().isEmpty()) break;
                    before = literals[--k].start;
                }
                // Trimming allows a line break after the bracket. A text handed to any other call
                // or wrapper is listed as bare, and the list is reported whole at the end.
                if (code.left(before).trimmed().endsWith(QLatin1String("Texts::tr(")))
                    ++translated;
                else
                    bare << QStringLiteral("%1: \"%2\"").arg(QFileInfo(f.fileName()).fileName(), literals[n].text);
            }
        }
        // Lower bounds against an empty search: with a wrong folder or a scanner that finds no
        // literals, bare would be empty and the last check would pass.
        QVERIFY(files > 20);
        QVERIFY(translated > 100);
        QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("Chinese texts not translated:\n") + bare.join(QLatin1Char('\n'))));
    }

    void builtInTranslationHoldsEveryEntry() {
        for (const TsFile& f : tsFiles()) {
            QTranslator qm;
            // The resource takes the .ts file's name with only the last suffix replaced: "a_en.ts"
            // is looked up as ":/i18n/a_en.qm".
            const QString name = QStringLiteral(":/i18n/") + QFileInfo(f.path).completeBaseName() + QStringLiteral(".qm");
            QVERIFY2(qm.load(name), qPrintable(name));
            // For a text it does not hold, translate returns an empty string, which differs from
            // any translation that is filled in.
            for (const Entry& e : f.entries)
                QCOMPARE(qm.translate(e.context.toUtf8().constData(), e.source.toUtf8().constData()), e.translation);
        }
    }
};

// Creates a QCoreApplication only, so the test needs no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TranslationFilesTest)
#include "translation_files_test.moc"
