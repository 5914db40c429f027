/*
 * Switches the application's language: takes out the translators of the last call, sets the shown
 * language and the default locale, then loads the one translation file the new language uses.
 */
#include "ui/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace morvane::ui {
namespace {

// installTranslator takes no ownership, so an installed translator must stay alive here until it
// is removed.
struct Translators {
    std::unique_ptr<QTranslator> window;  // ours
    std::unique_ptr<QTranslator> qt;      // Qt's own
};

Translators& installed() {
    static Translators t;
    return t;
}

std::unique_ptr<QTranslator> loaded(const QString& file, const QString& folder = {}) {
    auto t = std::make_unique<QTranslator>();
    // A file that fails to load leaves its slot null, and its texts stay untranslated.
    if (!t->load(file, folder)) return nullptr;
    QCoreApplication::installTranslator(t.get());
    return t;
}

}  // namespace

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

void useWindowLanguage(Language language) {
    Translators& t = installed();
    // Removal comes before the assignment below destroys them.
    for (QTranslator* old : {t.window.get(), t.qt.get()})
        if (old) QCoreApplication::removeTranslator(old);
    t = {};
    setShownLanguage(language);
    if (language == Language::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        t.window = loaded(QStringLiteral(":/i18n/morvane_en.qm"));
    } else {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        t.qt = loaded(QStringLiteral("qtbase_zh_CN.qm"), qtTranslationsFolder());
    }
}

}  // namespace morvane::ui
