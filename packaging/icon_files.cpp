// Writes the program's icon into an icon theme's folders, as the window draws it:
// FOLDER/hicolor/scalable/apps/morvane.svg and FOLDER/hicolor/NxN/apps/morvane.png.
#include <QDir>
#include <QFile>

#include <cstdio>

#include "ui/program_icon.h"

// Writes one SVG and then a PNG for each of eight sizes below the given folder, creating the
// folders on the way. The first failure names its file and ends the run with status 1, leaving
// what was written before it; a wrong argument count gives 2.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_files FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString scalable = root + QStringLiteral("scalable/apps");
    QFile svg(scalable + QStringLiteral("/morvane.svg"));
    // QFile::open makes no missing folders, so mkpath has to come first; || stops at the first
    // step that fails.
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) || svg.write(morvane::ui::programIconSvg()) < 0) {
        std::fprintf(stderr, "icon_files: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = root + QStringLiteral("%1x%1/apps").arg(size);
        const QString file = folder + QStringLiteral("/morvane.png");
        if (!QDir().mkpath(folder) || !morvane::ui::programIconAt(size).save(file, "PNG")) {
            std::fprintf(stderr, "icon_files: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
