#pragma once
// A tour of everything the window shows, in the language installed: the main window, the
// About box, the settings dialog and the flight-check window, walked at rest and after the
// commands, and every dialog and message box the commands raise, walked as it opens (the
// program's modal runner hands each to the tour, which then answers it). Each text a user
// can read is collected: titles, captions, tooltips, placeholders, the items of combo boxes,
// the headers and cells of tables, the status panels, progress formats, the menus of the
// text areas; painted texts (the timeline's, the map's) are seen through the translation
// calls that the painting makes.
//
// The road: the start with the files going to the user's folder, 日志文件 (its tips and file
// dialog), 快速读取 with a missing log, a keyword outside the code page and the flight's log,
// the settings dialog's preview and its name button, 提取POS and its note, 加照片 with a photo
// missing (the question) and with a name outside the code page (the warning), 存盘, 另存为
// refused and Qt's overwrite question; 快速读取, 存盘 and 核对 without a log; on the check flight:
// 核对, 导出…, 写入照片… into copies and in place, 撤销写入, 按时间配对, 载入PPK事件…; a check
// whose clock offset is ambiguous, before and after a pick.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "core/check/flight_check.h"
#include "core/flightlog/message_format.h"
#include "core/survey/survey.h"
#include "tests/support/check_flight_synth.h"
#include "tests/support/window_files.h"
#include "ui/U_About.h"
#include "ui/U_Morvane_main.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/export_dialog.h"
#include "ui/flight_check/geotag_dialog.h"
#include "ui/modal_runner.h"
#include "ui/panel_status_bar.h"
#include "ui/u_Setup.h"

namespace morvane::testing {

struct ShownText {
    QString where;  // the widget's path by object names (or classes), stable from run to run
    QString text;
    // Made in the core, in part or whole (the status panels, the message boxes' texts and
    // captions, the check's summary and candidates, a photo's problem, the geotag list).
    bool core = false;
    // Qt's own: anything of a file dialog but a title we gave it, and a button of a button
    // box that shows Qt's text for its role.
    bool qt = false;
};

// Every translation call of the window's own contexts ("...Texts"), answered by the
// translators installed before it.
class TranslationCalls : public QTranslator {
public:
    TranslationCalls() { QCoreApplication::installTranslator(this); }
    ~TranslationCalls() override { QCoreApplication::removeTranslator(this); }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (context && QByteArray(context).endsWith("Texts")) calls.insert({QByteArray(context), QByteArray(source)});
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable std::set<std::pair<QByteArray, QByteArray>> calls;
};

class WindowTour {
public:
    std::vector<ShownText> texts;

    // Runs the whole road in a temporary folder of its own.
    void run() {
        QTemporaryDir tmp;
        root_ = tmp.path();
        setup();
        ui::setModalAnswerer([this](QDialog& d) { return answer(d); });
        startWithFilesElsewhere();
        surveyRoad();
        withoutLog();
        checkRoad();
        ambiguousCheck();
        ui::setModalAnswerer({});
    }

    // Walks a widget and its children into texts.
    void walk(QWidget& top, const QString& scope) {
        top.ensurePolished();
        (void)top.grab();  // paints: the painted texts' translation calls
        QList<QWidget*> all = top.findChildren<QWidget*>();
        all.prepend(&top);
        for (QWidget* w : all) walkOne(*w, scope + pathOf(*w, top));
    }

private:
    // The tour's own folder stands as "ROOT": two tours show the same texts.
    void add(const QString& where, const QString& text, bool core, bool qt = false) {
        if (text.isEmpty()) return;
        texts.push_back({where, root_.isEmpty() ? text : QString(text).replace(root_, QStringLiteral("ROOT")), core, qt});
    }

    static QString nameOf(const QWidget& w) {
        if (!w.objectName().isEmpty()) return w.objectName();
        int index = 0;
        if (const QObject* parent = w.parent())
            for (const QObject* sibling : parent->children()) {
                if (sibling == &w) break;
                if (sibling->metaObject() == w.metaObject()) ++index;
            }
        return QStringLiteral("%1[%2]").arg(QString::fromLatin1(w.metaObject()->className())).arg(index);
    }

    static QString pathOf(const QWidget& w, const QWidget& top) {
        QString path;
        for (const QWidget* at = &w; at; at = at == &top ? nullptr : at->parentWidget()) path.prepend(QLatin1Char('/') + nameOf(*at));
        return path;
    }

    static bool within(const QWidget& w, const char* className) {
        for (const QWidget* at = &w; at; at = at->parentWidget())
            if (at->inherits(className)) return true;
        return false;
    }

    static bool withinNamed(const QWidget& w, std::initializer_list<const char*> names) {
        for (const QWidget* at = &w; at; at = at->parentWidget())
            for (const char* n : names)
                if (at->objectName().startsWith(QLatin1String(n))) return true;
        return false;
    }

    // A button box's button that shows Qt's own text for its role.
    static bool qtButton(const QAbstractButton& b) {
        const auto* box = qobject_cast<const QDialogButtonBox*>(b.parentWidget());
        if (!box || qobject_cast<const QMessageBox*>(box->parentWidget())) return false;
        const QDialogButtonBox::StandardButton role = box->standardButton(const_cast<QAbstractButton*>(&b));
        if (role == QDialogButtonBox::NoButton) return false;
        QDialogButtonBox probe(role);
        return probe.button(role)->text() == b.text();
    }

    void walkOne(QWidget& w, const QString& where) {
        const bool inFileDialog = within(w, "QFileDialog");
        const bool core = withinNamed(w, {"StatusBar1", "Summary", "candidateText", "PreviewNote", "List"}) ||
                          within(w, "QMessageBox");
        if (w.isWindow()) {
            // The title that a file dialog has when we gave it none is Qt's.
            const bool ours = !inFileDialog || w.objectName() != QLatin1String("OpenDialog1");
            add(where + QStringLiteral(":title"), w.windowTitle(), qobject_cast<QMessageBox*>(&w) != nullptr, !ours);
        }
        add(where + QStringLiteral(":tooltip"), w.toolTip(), core, inFileDialog);
        if (auto* b = qobject_cast<QAbstractButton*>(&w)) add(where, b->text(), core, inFileDialog || qtButton(*b));
        if (auto* l = qobject_cast<QLabel*>(&w)) add(where, l->text(), core, inFileDialog);
        if (auto* g = qobject_cast<QGroupBox*>(&w)) add(where, g->title(), core, inFileDialog);
        if (auto* e = qobject_cast<QLineEdit*>(&w)) add(where + QStringLiteral(":placeholder"), e->placeholderText(), core, inFileDialog);
        if (auto* p = qobject_cast<QProgressBar*>(&w)) add(where + QStringLiteral(":format"), p->format(), core);
        if (auto* c = qobject_cast<QComboBox*>(&w); c && c->objectName() != QLatin1String("lookInCombo"))
            for (int i = 0; i < c->count(); ++i) add(where + QStringLiteral(":item%1").arg(i), c->itemText(i), core, inFileDialog);
        if (auto* t = qobject_cast<QPlainTextEdit*>(&w); t && t->objectName() != QLatin1String("Memo1"))
            add(where, t->toPlainText(), core);
        if (auto* s = dynamic_cast<ui::PanelStatusBar*>(&w))
            for (int i = 0; i < ui::PanelStatusBar::kPanels; ++i) add(where + QStringLiteral(":panel%1").arg(i), s->panelText(i), true);
        if (auto* v = qobject_cast<QAbstractItemView*>(&w); v && v->model()) {
            const QAbstractItemModel& m = *v->model();
            // The headers that a table or a tree shows; a list has none.
            if (qobject_cast<QTableView*>(v) || qobject_cast<QTreeView*>(v))
                for (int c = 0; c < m.columnCount(); ++c)
                    add(where + QStringLiteral(":header%1").arg(c), m.headerData(c, Qt::Horizontal).toString(), false, inFileDialog);
            // Our own table's cells; a file dialog's are the file system's names.
            if (v->objectName() == QLatin1String("Table"))
                for (int r = 0; r < m.rowCount(); ++r)
                    for (int c = 0; c < m.columnCount(); ++c) {
                        const QModelIndex i = m.index(r, c);
                        add(where + QStringLiteral(":cell%1,%2").arg(r).arg(c), i.data().toString(), false);
                        add(where + QStringLiteral(":cell%1,%2:tooltip").arg(r).arg(c), i.data(Qt::ToolTipRole).toString(), true);
                    }
        }
        if (auto* menu = qobject_cast<QMenu*>(&w))
            for (QAction* a : menu->actions()) add(where + QStringLiteral(":action"), a->text(), false, true);
    }

    // Qt's menu of the text area and of the keyword box (Undo, Copy, Paste...), as the menu
    // key opens it: walked while it is open, then closed. A menu may pop up and return, or
    // run until it is closed.
    void walkMenus(TF_log_Main& w) {
        for (QWidget* target : {static_cast<QWidget*>(w.Memo1), static_cast<QWidget*>(w.Edit1)}) {
            bool seen = false;
            const auto walkOpenMenu = [&] {
                QWidget* menu = QApplication::activePopupWidget();
                if (!menu || seen) return;
                seen = true;
                walk(*menu, target->objectName() + QStringLiteral(" menu"));
                menu->close();
            };
            QTimer::singleShot(0, target, walkOpenMenu);
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(target, &key);
            walkOpenMenu();
            QApplication::processEvents();
            if (!seen) qFatal("%s opened no menu", qPrintable(target->objectName()));
        }
    }

    // The modal runner: walk, then answer.
    int answer(QDialog& d) {
        const QString scope = QStringLiteral("dialog%1").arg(dialogs_++);
        if (auto* m = qobject_cast<QMessageBox*>(&d)) {
            walk(*m, scope);
            ++boxes_;
            if (m->buttons().size() > 1) {
                if (questions_.empty()) return m->escapeButton() ? m->standardButton(m->escapeButton()) : int{QMessageBox::Cancel};
                const int a = questions_.front();
                questions_.pop_front();
                return a;
            }
            return QMessageBox::Ok;
        }
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->show();  // the widgets, as the user sees them
            QApplication::processEvents();
            walk(*f, scope);
            const QString name = files_.empty() ? QString() : files_.front();
            if (!files_.empty()) files_.pop_front();
            if (overwriteQuestion_ && f->acceptMode() == QFileDialog::AcceptSave) {
                overwriteQuestion_ = false;
                askOverwrite(*f, scope);
            }
            f->hide();
            if (name.isEmpty()) return QDialog::Rejected;
            f->selectFile(name);
            return QDialog::Accepted;
        }
        if (auto* e = dynamic_cast<ui::ExportDialog*>(&d)) {
            walk(*e, scope);
            return QDialog::Accepted;
        }
        if (auto* g = dynamic_cast<ui::GeotagModeDialog*>(&d)) {
            walk(*g, scope);
            (inPlace_ ? g->InPlace : g->Copies)->setChecked(true);
            return QDialog::Accepted;
        }
        if (auto* p = dynamic_cast<ui::GeotagPreview*>(&d)) {
            walk(*p, scope);
            return p->bt_Write->isEnabled() ? QDialog::Accepted : QDialog::Rejected;
        }
        walk(d, scope);
        return QDialog::Rejected;
    }

    // Qt's question when the name offered exists: walked, answered "No" (the dialog stays).
    void askOverwrite(QFileDialog& f, const QString& scope) {
        const QString offered = f.selectedFiles().value(0);
        writeBytes(offered, "x");
        bool asked = false;
        QTimer::singleShot(0, &f, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                walk(*box, scope + QStringLiteral("/overwrite"));
                box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
            }
        });
        static_cast<QDialog&>(f).accept();  // QFileDialog's own, which asks
        QFile::remove(offered);
        if (!asked) qFatal("Qt asked no overwrite question for %s", qPrintable(offered));
    }

    void setup() {
        QDir().mkpath(root_ + QStringLiteral("/program"));
        copyFolder(QStringLiteral(MORVANE_SAMPLE_FLIGHT), root_ + QStringLiteral("/flight"));
        copyFolder(QStringLiteral(MORVANE_CHECK_FLIGHT), root_ + QStringLiteral("/check"));
        qputenv("XDG_CONFIG_HOME", (root_ + QStringLiteral("/config")).toUtf8());
    }

    static void copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }

    std::unique_ptr<TF_log_Main> window(Survey& survey, const QString& exeDir) {
        return std::make_unique<TF_log_Main>(survey, nativePath(exeDir + QStringLiteral("/P_Morvane")));
    }

    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // A program folder that does not exist: the files go to the user's folder, with a note.
    void startWithFilesElsewhere() {
        Survey survey;
        auto w = window(survey, root_ + QStringLiteral("/missing"));
    }

    void surveyRoad() {
        Survey survey;
        auto w = window(survey, root_ + QStringLiteral("/program"));
        TF_About about;
        Tf_setup setupDialog(survey);
        w->setAboutBox(&about);
        w->setSetupDialog(&setupDialog);
        w->show();
        walk(*w, QStringLiteral("main"));
        walkMenus(*w);
        click(w->spBtAbout);
        walk(about, QStringLiteral("about"));
        click(w->sbtSetup);
        walk(setupDialog, QStringLiteral("setup"));

        const QString flight = root_ + QStringLiteral("/flight");
        // A log that is not there: the error box.
        files_.push_back(flight + QStringLiteral("/missing.log"));
        click(w->Button2);
        click(w->BT_Fast);
        // The keyword outside the code page: refused.
        files_.push_back(flight + QStringLiteral("/flight.log"));
        click(w->Button2);
        w->Edit1->setText(QStringLiteral("CAM\U0001F600"));
        click(w->BT_Fast);
        w->Edit1->setText(QStringLiteral("CAM"));
        click(w->BT_Fast);
        walk(*w, QStringLiteral("main read"));
        setupDialog.FormActivate();
        walk(setupDialog, QStringLiteral("setup read"));
        setupDialog.bt_ByNameClick();
        walk(setupDialog, QStringLiteral("setup by name"));
        click(w->Button1);
        // One photo fewer than lines: the question, answered 停止.
        QFile::rename(flight + QStringLiteral("/IMG_0006.JPG"), root_ + QStringLiteral("/IMG_0006.JPG"));
        click(w->bt_CreatPos);
        // A name the code page cannot hold: the warning, then the lines.
        QFile::rename(root_ + QStringLiteral("/IMG_0006.JPG"), flight + QStringLiteral("/IMG_\U0001F600.JPG"));
        click(w->bt_CreatPos);
        walk(*w, QStringLiteral("main photos"));
        click(w->Button3);
        // 另存为 onto the log itself: refused; then Qt's overwrite question, answered No.
        files_.push_back(flight + QStringLiteral("/flight.log"));
        click(w->bt_SaveAs);
        overwriteQuestion_ = true;
        files_.push_back(QString());
        click(w->bt_SaveAs);
        walk(*w, QStringLiteral("main saved"));
    }

    void withoutLog() {
        Survey survey;
        auto w = window(survey, root_ + QStringLiteral("/program"));
        w->show();
        click(w->BT_Fast);  // 快速读取 with no log chosen
        click(w->Button3);  // 存盘 of the text as it stands
        files_.push_back(QString());
        click(w->bt_Check);  // 核对 with no log: the event file's dialog, cancelled
    }

    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 30000); }

    void checkRoad() {
        Survey survey;
        auto w = window(survey, root_ + QStringLiteral("/program"));
        w->show();
        const QString check = root_ + QStringLiteral("/check");
        files_.push_back(check + QStringLiteral("/flight.log"));
        click(w->Button2);
        click(w->BT_Fast);
        click(w->bt_Check);
        ui::TF_FlightCheck* f = w->flightCheck();
        if (!f || !waitFor([&] { return !f->running(); })) qFatal("the check did not end");
        walk(*f, QStringLiteral("check"));
        f->selection().select(f->rowAtView(0));
        walk(*f, QStringLiteral("check selected"));

        files_.push_back(root_ + QStringLiteral("/export.txt"));
        click(f->bt_Export);
        walk(*f, QStringLiteral("check exported"));

        const QString copies = root_ + QStringLiteral("/copies");
        QDir().mkpath(copies);
        files_.push_back(copies);
        inPlace_ = false;
        int before = boxes_;
        click(f->bt_Geotag);
        if (!waitFor([&] { return boxes_ > before && !f->running(); })) qFatal("the copies were not written");
        inPlace_ = true;
        before = boxes_;
        click(f->bt_Geotag);
        if (!waitFor([&] { return boxes_ > before && !f->running(); })) qFatal("the photos were not written");
        walk(*f, QStringLiteral("check geotagged"));
        before = boxes_;
        click(f->bt_Undo);
        if (!waitFor([&] { return boxes_ > before && !f->running(); })) qFatal("the undo did not end");

        click(f->bt_Pair);
        walk(*f, QStringLiteral("check paired"));
        walk(*w, QStringLiteral("main paired"));

        files_.push_back(check + QStringLiteral("/events.pos"));
        click(f->bt_LoadEvents);
        if (!waitFor([&] { return !f->running(); })) qFatal("the events' check did not end");
        walk(*f, QStringLiteral("check events"));
        f->close();
    }

    void ambiguousCheck() {
        synth::Scenario s;
        s.legLength = 0, s.intervalJitter = 0, s.triggers = 200, s.missFirst = true;
        const synth::Flight flight = synth::makeFlight(s);
        const std::string photos = (root_ + QStringLiteral("/ambiguous")).toStdString();
        std::filesystem::create_directory(photos);
        synth::writeFlight(flight, photos);
        auto survey = std::make_shared<Survey>();
        for (const std::string& l : flight.fmtLines) survey->LogFormats.define(*parseFmtLine(l));
        survey->ReadLines = flight.keptLines;
        survey->LogFileName = photos + "/flight.log";
        check::CheckOptions o;
        o.photoDir = photos;
        ui::TF_FlightCheck f(ui::coreFlightCheckCalls());
        f.show();
        f.showOutcome(ui::runFlightCheck(ui::coreFlightCheckCalls(), survey, o, {}));
        if (!f.report() || !f.report()->ambiguous) qFatal("the flight's offset is not ambiguous");
        walk(f, QStringLiteral("ambiguous"));
        f.pickCandidate(0);
        walk(f, QStringLiteral("ambiguous picked"));
    }

    QString root_;
    std::deque<QString> files_;
    std::deque<int> questions_;
    bool overwriteQuestion_ = false;
    bool inPlace_ = false;
    int dialogs_ = 0;
    int boxes_ = 0;
};

}  // namespace morvane::testing
