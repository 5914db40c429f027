// What the window saves never changes with its language: the same road in Chinese and in
// English leaves the same bytes in every file it writes (P_Morvane.txt after 存盘, the
// settings file, 另存为's file, each export layout with and without the angles, and the
// geotagged copies).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <map>

#include "core/language.h"
#include "core/survey/survey.h"
#include "tests/support/qt_settings_folder.h"
#include "tests/support/window_files.h"
#include "ui/U_Morvane_main.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/export_dialog.h"
#include "ui/flight_check/geotag_dialog.h"
#include "ui/modal_runner.h"
#include "ui/u_Setup.h"
#include "ui/window_language.h"

using morvane::testing::nativePath;

namespace {

using Files = std::map<QString, QByteArray>;  // by path under the road's folder

// Answers the road's dialogs: the file dialogs from a queue, the export dialog with the
// layout asked, the geotag's mode with copies, every box with its default.
struct Answers {
    // The answerer is one for the whole program and this lambda holds a pointer to the object, so
    // the destructor has to take it out again; otherwise a later dialog would call into a dead
    // Answers.
    Answers() {
        morvane::ui::setModalAnswerer([this](QDialog& d) { return answer(d); });
    }
    ~Answers() { morvane::ui::setModalAnswerer({}); }
    std::deque<QString> files;
    int layout = 0;
    bool angles = false;
    int boxes = 0;

    // Sorts the dialog by its type and fills it in before returning the result its caller waits
    // for. A dialog of a kind not listed is rejected, as if the user had cancelled it.
    int answer(QDialog& d) {
        if (qobject_cast<QMessageBox*>(&d)) {
            ++boxes;
            return QMessageBox::Ok;
        }
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            // Paths are used up in the order they were queued, one per file dialog, so each is
            // pushed shortly before its click. A dialog that failed to open would leave its path
            // to the next one. An empty queue cancels.
            if (files.empty()) return QDialog::Rejected;
            f->selectFile(files.front());
            files.pop_front();
            return QDialog::Accepted;
        }
        if (auto* e = dynamic_cast<morvane::ui::ExportDialog*>(&d)) {
            e->Format->setCurrentIndex(layout);
            e->Angles->setChecked(angles);
            return QDialog::Accepted;
        }
        if (auto* g = dynamic_cast<morvane::ui::GeotagModeDialog*>(&d)) {
            g->Copies->setChecked(true);
            return QDialog::Accepted;
        }
        return dynamic_cast<morvane::ui::GeotagPreview*>(&d) ? QDialog::Accepted : QDialog::Rejected;
    }
};

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The road in one language; every file under its folder afterwards.
Files road(morvane::Language language, int* layouts) {
    morvane::ui::useWindowLanguage(language);
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QDir().mkpath(root + QStringLiteral("/program"));
    copyFolder(QStringLiteral(MORVANE_SAMPLE_FLIGHT), root + QStringLiteral("/flight"));
    copyFolder(QStringLiteral(MORVANE_CHECK_FLIGHT), root + QStringLiteral("/check"));
    // Each road gets its own configuration folder, so the second cannot pick up there what the
    // first left behind.
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    Answers answers;
    {
        // This inner block ends before the folder is read, so the windows are destroyed by then
        // and whatever they write on the way out is compared too. The survey is declared first and
        // so outlives the windows built on it.
        morvane::Survey survey;
        TF_log_Main w(survey, nativePath(root + QStringLiteral("/program/P_Morvane")));
        Tf_setup setup(survey);
        w.setSetupDialog(&setup);
        w.show();
        // The settings: field 4 (Lat) ticked too, and saved.
        click(w.sbtSetup);
        setup.findChild<QCheckBox*>(QStringLiteral("CAM4"))->setChecked(true);
        click(setup.BitBtn1);
        answers.files.push_back(root + QStringLiteral("/flight/flight.log"));
        click(w.Button2);
        click(w.BT_Fast);
        click(w.Button1);
        click(w.bt_CreatPos);
        click(w.Button3);
        answers.files.push_back(root + QStringLiteral("/saved-as.txt"));
        click(w.bt_SaveAs);

        answers.files.push_back(root + QStringLiteral("/check/flight.log"));
        click(w.Button2);
        click(w.BT_Fast);
        click(w.bt_Check);
        morvane::ui::TF_FlightCheck* f = w.flightCheck();
        // Waiting runs the event loop for up to 30 seconds. QVERIFY leaves with a plain return and
        // so cannot be used in a function that returns a value; a failure ends the program through
        // qFatal instead.
        if (!f || !QTest::qWaitFor([&] { return !f->running(); }, 30000)) qFatal("the check did not end");
        QDir().mkpath(root + QStringLiteral("/exports"));
        // Built to count the layouts and never shown, so a new layout joins the loop by itself.
        morvane::ui::ExportDialog probe(nullptr, {});
        *layouts = probe.Format->count();
        for (int layout = 0; layout < *layouts; ++layout)
            for (const bool angles : {false, true}) {
                answers.layout = layout;
                answers.angles = angles;
                // The angles become 0 or 1 in the name: layout 2 gives exports/2-0.txt and
                // exports/2-1.txt.
                answers.files.push_back(root + QStringLiteral("/exports/%1-%2.txt").arg(layout).arg(angles));
                click(f->bt_Export);
            }
        const QString copies = root + QStringLiteral("/copies");
        QDir().mkpath(copies);
        answers.files.push_back(copies);
        // Counted before the click, because a box may appear during it. Not running would also
        // hold before the copies begin, so the wait asks for a new box as well.
        const int before = answers.boxes;
        click(f->bt_Geotag);
        if (!QTest::qWaitFor([&] { return answers.boxes > before && !f->running(); }, 30000)) qFatal("the copies were not written");
        // 按时间配对, then 存盘 of its text.
        click(f->bt_Pair);
        click(w.Button3);
        f->close();
    }
    Files files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(root + QStringLiteral("/config/"))) continue;
        // Cutting off the root leaves keys such as /program/P_Morvane.txt, which match between two
        // roads with different temporary folders. A file that held its own full path would still
        // differ.
        files[path.mid(root.size())] = morvane::testing::readBytes(path);
    }
    return files;
}

}  // namespace

class SavedFilesLanguageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<morvane::testing::QtSettingsFolder> qtSettings_;

private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Morvane"));
        qtSettings_ = std::make_unique<morvane::testing::QtSettingsFolder>();
    }

    void sameBytesInBothLanguages() {
        int layouts = 0;
        const Files chinese = road(morvane::Language::Chinese, &layouts);
        const Files english = road(morvane::Language::English, &layouts);
        // With three layouts, the last export looked for below is /exports/2-1.txt. A count of
        // zero would have skipped the export loop.
        QVERIFY(layouts >= 3);
        // Each file the road writes is there, in both.
        for (const QString& made : {QStringLiteral("/program/P_Morvane.txt"), QStringLiteral("/program/P_Morvane.ini"),
                                    QStringLiteral("/saved-as.txt"), QStringLiteral("/exports/0-0.txt"),
                                    QStringLiteral("/exports/%1-1.txt").arg(layouts - 1), QStringLiteral("/copies/DSC00004.JPG")})
            QVERIFY2(chinese.count(made) && english.count(made), qPrintable(made));
        QStringList names, differ;
        for (const auto& [name, bytes] : chinese) {
            names << name;
            // The count comes first because at throws for a missing name.
            if (!english.count(name) || english.at(name) != bytes) differ << name;
        }
        // The loop above cannot see a file that the English road alone wrote; this one adds it.
        for (const auto& [name, bytes] : english)
            if (!chinese.count(name)) differ << name;
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char(' '))));
        // 存盘 saved 按时间配对's text last: the POS lines of the check flight.
        QVERIFY(chinese.at(QStringLiteral("/program/P_Morvane.txt")).contains("DSC00004.JPG"));
    }
};

QTEST_MAIN(SavedFilesLanguageTest)
#include "saved_files_language_test.moc"
