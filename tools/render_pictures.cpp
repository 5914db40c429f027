// Renders the pictures of the README into a folder: the main window after a fast read of a
// log (main-window.png), the settings dialog with the default fields (settings-dialog.png)
// and the About box (about-box.png). On a display with a window manager the two dialogs are
// taken with their frames; tools/render-pictures.sh runs it.
// Usage: render_pictures OUT_DIR LOG
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "core/field_flag_table.h"
#include "core/platform/codec.h"
#include "core/survey.h"
#include "ui/U_About.h"
#include "ui/U_Morvane_main.h"
#include "ui/modal_runner.h"
#include "ui/pictures.h"
#include "ui/u_Setup.h"

namespace {

std::string cp936Path(const QString& path) { return morvane::utf16ToCp936(path.toStdU16String()); }

bool saved(const QPixmap& picture, const QString& path) {
    if (picture.save(path)) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

// A dialog shown as the user sees it, with the frame that the window manager drew.
bool savedWithFrame(morvane::ui::FormWindow& w, const QString& path) {
    w.showAndActivate();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    QTest::qWait(500);  // let the window manager draw the frame
    const QRect frame = w.frameGeometry();
    return saved(w.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()), path);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_pictures OUT_DIR LOG\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(morvane::ui::drawProgramIcon())));
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString log = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QDir().mkpath(out);
    QTemporaryDir exeDir;  // the settings file lands here, beside nothing else

    // 日志文件 answered with the log (and its tips box closed), then 快速读取.
    morvane::ui::setModalAnswerer([&](QDialog& d) {
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->selectFile(log);
            return int(QDialog::Accepted);
        }
        return int(QMessageBox::Ok);
    });
    bool ok = true;
    {
        morvane::Survey survey;
        TF_log_Main w(survey, cp936Path(exeDir.filePath(QStringLiteral("P_Morvane"))));
        w.show();
        ok = QTest::qWaitForWindowExposed(&w);
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QTest::mouseClick(w.BT_Fast, Qt::LeftButton);
        QTest::qWait(200);
        ok = ok && saved(w.grab(), out + QStringLiteral("/main-window.png"));
    }
    morvane::ui::setModalAnswerer({});

    morvane::Survey survey;
    for (const morvane::FieldFlagSetting& flag : morvane::kFieldFlags) survey.CamSetV[flag.number] = flag.defaultValue;
    Tf_setup setup(survey);
    ok = ok && savedWithFrame(setup, out + QStringLiteral("/settings-dialog.png"));
    setup.close();
    TF_About about;
    ok = ok && savedWithFrame(about, out + QStringLiteral("/about-box.png"));
    return ok ? 0 : 1;
}
