// The window in English: every window, dialog and message box of the tour (window_tour.h)
// with no Chinese left, in its own texts, Qt's and the core's, and each translation call it
// made answered in English. The core's texts come from the core's English column: until a
// core text has one, the test lists what is still Chinese and skips that part.
#include <QApplication>
#include <QTest>

#include "core/language.h"
#include "core/texts.h"
#include "tests/support/cjk_text.h"
#include "tests/support/qt_settings_folder.h"
#include "tests/support/window_tour.h"
#include "ui/cp936_text.h"
#include "ui/window_language.h"

using morvane::testing::hasCjk;

class EnglishWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<morvane::testing::QtSettingsFolder> qtSettings_;

    static bool shown(const morvane::testing::WindowTour& tour, const QString& text) {
        for (const auto& t : tour.texts)
            if (t.text == text) return true;
        return false;
    }

private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Morvane"));
        qtSettings_ = std::make_unique<morvane::testing::QtSettingsFolder>();
        // As the program chooses it under an English locale.
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(v);
        qputenv("LANG", "en_US.UTF-8");
        morvane::ui::useWindowLanguage(morvane::languageOfLocale());
    }

    void noChineseIsLeft() {
        QCOMPARE(morvane::shownLanguage(), morvane::Language::English);
        morvane::testing::TranslationCalls calls;
        morvane::testing::WindowTour tour;
        tour.run();

        // The tour went everywhere: each window, dialog and kind of box, in English.
        for (const char* seen : {"[Morvane] Drone Photo POS Processing V1.2", "Fast read", "Settings", "About",
                                 "Contact: the Morvane developers", "Flight check", "Pair by time", "Export", "Format",
                                 "Geotag photos", "Write", "Continue…", "Candidate 1", "Chosen", "Continue", "Stop", "OK",
                                 "Cancel", "&Yes", "&No", "Look in:", "Save as", "Check: choose the PPK event file",
                                 "PPK events (*.pos *.txt *.csv)", "Photo time (camera)", "Select All\tCtrl+A"})
            QVERIFY2(shown(tour, QString::fromUtf8(seen)), seen);
        QVERIFY(calls.calls.count({"FlightCheckTexts", "触发"}));  // painted on the timeline

        QStringList window, core;
        for (const auto& t : tour.texts)
            if (hasCjk(t.text)) (t.core ? core : window) << (t.core ? t.text : t.where + QStringLiteral(": ") + t.text);
        core.removeDuplicates();
        for (const auto& [context, source] : calls.calls) {
            const QString english = QCoreApplication::translate(context.constData(), source.constData());
            if (hasCjk(english)) window << QStringLiteral("tr %1: %2").arg(QString::fromUtf8(context), english);
        }
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        if (core.isEmpty()) return;
        // Whether the core's texts have their English column yet.
        const bool coreInEnglish = !hasCjk(morvane::ui::fromCp936(morvane::texts::hintCaption()));
        if (coreInEnglish) QFAIL(qPrintable(QStringLiteral("the core's texts still Chinese:\n") + core.join(QLatin1Char('\n'))));
        for (const QString& c : core) qInfo("the core's text still Chinese: %s", qPrintable(c));
        QSKIP("the core's texts have no English yet: the window's own are English, the core's are listed above");
    }
};

QTEST_MAIN(EnglishWindowTest)
#include "english_window_test.moc"
