// The window in Chinese, as a Chinese locale, C and no locale at all choose it: every text of
// its own and of the core's exactly as the window showed it before it had translations (the
// tour of window_tour.h with no translator installed), and Qt's own texts in Chinese: the
// file dialogs, the overwrite question, the buttons of the export dialog, the menus of the
// text areas. The message boxes keep their one "OK".
#include <QApplication>
#include <QTest>

#include "core/language.h"
#include "tests/support/cjk_text.h"
#include "tests/support/qt_settings_folder.h"
#include "tests/support/window_tour.h"
#include "ui/window_language.h"

using morvane::testing::hasCjk;
using morvane::testing::ShownText;

namespace {

const ShownText* find(const std::vector<ShownText>& texts, const QString& whereEnds) {
    for (const ShownText& t : texts)
        if (t.where.endsWith(whereEnds)) return &t;
    return nullptr;
}

}  // namespace

class ChineseWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<morvane::testing::QtSettingsFolder> qtSettings_;
    std::vector<ShownText> before_;  // the tour with no translator

private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Morvane"));
        qtSettings_ = std::make_unique<morvane::testing::QtSettingsFolder>();
        morvane::testing::WindowTour tour;
        tour.run();
        before_ = std::move(tour.texts);
        QVERIFY(find(before_, QStringLiteral("F_log_Main:title")));
    }

    void chineseAsBeforeAndQtsOwnInChinese_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("LANG=zh_CN.UTF-8") << QByteArray("LANG") << QByteArray("zh_CN.UTF-8");
        QTest::newRow("LANG=C") << QByteArray("LANG") << QByteArray("C");
        QTest::newRow("no locale") << QByteArray() << QByteArray();
    }
    void chineseAsBeforeAndQtsOwnInChinese() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) qunsetenv(v);
        if (!variable.isEmpty()) qputenv(variable.constData(), value);
        QCOMPARE(morvane::languageOfLocale(), morvane::Language::Chinese);
        morvane::ui::useWindowLanguage(morvane::languageOfLocale());

        morvane::testing::WindowTour tour;
        tour.run();
        const std::vector<ShownText>& now = tour.texts;
        QCOMPARE(now.size(), before_.size());
        for (size_t i = 0; i < now.size(); ++i) {
            QCOMPARE(now[i].where, before_[i].where);
            if (!now[i].qt) QVERIFY2(now[i].text == before_[i].text, qPrintable(now[i].where + QStringLiteral(": ") + now[i].text));
        }
        const ShownText* caption = find(now, QStringLiteral("main/F_log_Main:title"));
        QVERIFY(caption);
        QCOMPARE(caption->text, QStringLiteral("【Morvane】无人机照片POS数据处理 V1.2"));

        // Qt's own, in Chinese: each of these was English before.
        int qtTexts = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            if (!now[i].qt) continue;
            ++qtTexts;
            const QString& w = now[i].where;
            const bool named = w.endsWith(QLatin1String("OpenDialog1:title")) || w.endsWith(QLatin1String("lookInLabel")) ||
                               w.endsWith(QLatin1String("fileNameLabel")) || w.endsWith(QLatin1String("fileTypeLabel")) ||
                               w.contains(QLatin1String("/buttonBox/")) || w.contains(QLatin1String("/overwrite/")) ||
                               w.contains(QLatin1String("ExportDialog/QDialogButtonBox")) || w.contains(QLatin1String(" menu/")) ||
                               w.contains(QLatin1String("treeView:header"));
            if (named)
                QVERIFY2(hasCjk(now[i].text) && !hasCjk(before_[i].text),
                         qPrintable(QStringLiteral("%1: %2 (was %3)").arg(w, now[i].text, before_[i].text)));
        }
        QVERIFY(qtTexts > 0);
        // Every message box keeps the "OK" of the system's boxes.
        int boxes = 0;
        for (const ShownText& t : now)
            if (t.where.contains(QLatin1String("qt_msgbox_buttonbox")) && !t.where.contains(QLatin1String("/overwrite/"))) {
                boxes += t.where.endsWith(QLatin1String("QPushButton[0]"));
                QVERIFY2(t.text == QLatin1String("OK") || t.text == QStringLiteral("继续") || t.text == QStringLiteral("停止"),
                         qPrintable(t.where + QStringLiteral(": ") + t.text));
            }
        QVERIFY(boxes >= 15);
    }
};

QTEST_MAIN(ChineseWindowTest)
#include "chinese_window_test.moc"
