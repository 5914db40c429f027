// The window and the code page: a log, a program folder and photos named with characters
// that code page 936 cannot hold are used by their exact bytes; a keyword that it cannot
// hold is refused before the command changes anything; photos whose names it cannot hold
// are named in a warning before 加照片.
#include <QApplication>
#include <QTest>

#include <memory>

#include "tests/support/box_script.h"
#include "core/error_texts.h"
#include "core/survey/survey.h"
#include "ui/U_Morvane_main.h"
#include "tests/support/window_files.h"

using namespace morvane::testing;

class NamesOutsideCodePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    QString exeDir_, flightDir_;
    std::unique_ptr<morvane::Survey> survey_;
    std::unique_ptr<TF_log_Main> window_;

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        exeDir_ = tmp_->filePath(QStringLiteral("jörg 😀"));
        flightDir_ = tmp_->filePath(QStringLiteral("비행"));
        QDir().mkpath(exeDir_);
        writeBytes(flightDir_ + QStringLiteral("/한😀.log"), "GPS,0\r\nCAM,1,2\r\nCAM,3,4\r\n");
        for (const QString& photo : {QStringLiteral("a.jpg"), QStringLiteral("b사진.jpg")})
            writeBytes(flightDir_ + QLatin1Char('/') + photo, "x");
        survey_ = std::make_unique<morvane::Survey>();
        window_ = std::make_unique<TF_log_Main>(*survey_, nativePath(exeDir_ + QStringLiteral("/P_Morvane")));
    }
    void cleanup() {
        window_.reset();
        tmp_.reset();
    }

    void theWholeRoadUsesTheExactNames() {
        BoxScript script;
        // Start-up wrote the settings beside the program, in its folder of that name.
        QVERIFY(QFile::exists(exeDir_ + QStringLiteral("/P_Morvane.ini")));
        script.answerFile(flightDir_ + QStringLiteral("/한😀.log"));
        window_->Button2->click();
        QCOMPARE(window_->StatusBar1->panelText(2), tmp_->filePath(QStringLiteral("?" "?/?" "?.log")));
        window_->BT_Fast->click();
        QCOMPARE(window_->StatusBar1->panelText(0), QStringLiteral("3/2"));
        window_->bt_CreatPos->click();
        // tips, then the warning before 加照片
        QCOMPARE(script.boxes.size(), size_t{2});
        QCOMPARE(script.boxes[1].caption, QStringLiteral("提示"));
        QVERIFY(script.boxes[1].text.endsWith(QStringLiteral("：\nb??.jpg")));
        window_->Button3->click();
        QCOMPARE(readBytes(exeDir_ + QStringLiteral("/P_Morvane.txt")),
                 QByteArray("a.jpg    CAM,1,2\r\nb??.jpg    CAM,3,4\r\n"));
    }

    void noWarningWhenEveryPhotoHasItsName() {
        // As many photos as lines, so that no count question comes either.
        QFile::rename(flightDir_ + QStringLiteral("/b사진.jpg"), flightDir_ + QStringLiteral("/b.jpg"));
        BoxScript script;
        script.answerFile(flightDir_ + QStringLiteral("/한😀.log"));
        window_->Button2->click();
        window_->BT_Fast->click();
        window_->bt_CreatPos->click();
        QCOMPARE(script.boxes.size(), size_t{1});  // the tips only
    }

    void aKeywordOutsideTheCodePageIsRefusedAndTheTextStays() {
        BoxScript script;
        window_->Memo1->setPlainText(QStringLiteral("an hour of hand edits"));
        window_->Edit1->setText(QStringLiteral("CAM😀"));
        window_->BT_Fast->click();
        QCOMPARE(script.boxes.size(), size_t{1});
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(script.boxes[0].text, QString::fromUtf8(morvane::kKeywordNotInCodePageChinese.data(),
                                                         static_cast<qsizetype>(morvane::kKeywordNotInCodePageChinese.size())) +
                                           QLatin1Char('.'));
        QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("an hour of hand edits"));
        QCOMPARE(window_->Edit1->text(), QStringLiteral("CAM😀"));
    }

    // A byte that forms no character shows as U+F700 + byte and is that byte again.
    void aKeywordOfBytesThatAreNoCharacterIsTaken() {
        writeBytes(flightDir_ + QStringLiteral("/raw.log"), "\x80" "CAM,1\r\nCAM,2\r\n");
        BoxScript script;
        script.answerFile(flightDir_ + QStringLiteral("/raw.log"));
        window_->Button2->click();
        window_->Edit1->setText(QString(QChar(0xF780)) + QStringLiteral("CAM"));
        window_->BT_Fast->click();
        QCOMPARE(script.boxes.size(), size_t{1});  // the tips only
        QCOMPARE(window_->StatusBar1->panelText(0), QStringLiteral("2/1"));
    }
};

QTEST_MAIN(NamesOutsideCodePageTest)
#include "names_outside_code_page_test.moc"
