// The UI's one boundary between code page 936 bytes and Qt's text: decoding loses no byte,
// the lenient encoding writes "?" for what the code page cannot hold, the strict one
// refuses it.
#include <QTest>

#include <optional>
#include <string>

#include "ui/cp936_text.h"

// Runs bytes and text through fromCp936, toCp936 and toCp936Strict and compares exact results. Qt
// Test calls a function ending in _data first, then runs the test of the same name once for each
// row it added.
class Cp936TextTest : public QObject {
    Q_OBJECT

private slots:
    void bytesComeBackAsTheyWere_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("CAM, 1, 2");
        QTest::newRow("chinese") << QByteArray("\xd5\xd5\xc6\xac");                // 照片
        // 0x30 is below the range of trail bytes, so 0x81 pairs with nothing and the "0" stays a
        // character of its own.
        QTest::newRow("no character") << QByteArray("\xff\x81\x30\x80");          // invalid lead, lone lead
        QTest::newRow("lead byte at the end") << QByteArray("IMG\xb0");
        QTest::newRow("empty") << QByteArray();
    }
    void bytesComeBackAsTheyWere() {
        QFETCH(QByteArray, bytes);
        const std::string b = bytes.toStdString();
        const QString text = morvane::ui::fromCp936(b);
        QCOMPARE(morvane::ui::toCp936(text), b);
        // The strict encoding must accept whatever decoding produced, even from bytes that form no
        // character.
        QCOMPARE(morvane::ui::toCp936Strict(text), std::optional<std::string>(b));
    }

    void whatTheCodePageCannotHold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("lenient");
        // The emoji is two UTF-16 units (a surrogate pair) but must give one "?", not two.
        QTest::newRow("emoji") << QStringLiteral("CAM😀") << QByteArray("CAM?");
        QTest::newRow("korean") << QStringLiteral("한") << QByteArray("?");
        QTest::newRow("accented latin") << QStringLiteral("jörg") << QByteArray("j?rg");
    }
    void whatTheCodePageCannotHold() {
        QFETCH(QString, text);
        QFETCH(QByteArray, lenient);
        QCOMPARE(QByteArray::fromStdString(morvane::ui::toCp936(text)), lenient);
        QCOMPARE(morvane::ui::toCp936Strict(text), std::nullopt);
    }

    void privateUseCharactersAreTheBytesTheyStandFor() {
        // U+F7FF becomes the single byte 0xFF, while 照 beside it takes the ordinary path to D5 D5.
        QCOMPARE(morvane::ui::toCp936Strict(QString(QChar(0xF7FF)) + QStringLiteral("照")),
                 std::optional<std::string>("\xff\xd5\xd5"));
    }
};

QTEST_MAIN(Cp936TextTest)
#include "cp936_text_test.moc"
