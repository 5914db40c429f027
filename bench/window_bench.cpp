// The window row of bench/run: 快速读取 in F_log_Main on a log whose kept lines fill the
// text area, from the click until the text is painted, against a bare
// QPlainTextEdit::setPlainText of the same text, painted. Prints the two medians in ms and
// the number of kept lines.
//   window_bench LOG RUNS
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/platform/codec.h"
#include "core/platform/native_path.h"
#include "core/survey.h"
#include "ui/U_Morvane_main.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Until the text area has painted what it holds.
void paint(QPlainTextEdit& e) {
    e.viewport()->repaint();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: window_bench LOG RUNS\n", stderr);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[2]));
    QTemporaryDir exeDir;
    morvane::Survey survey;
    TF_log_Main w(survey, QFile::encodeName(exeDir.path() + "/P_Morvane").toStdString());
    w.show();
    // What 日志文件 would set; its dialog is not what is timed.
    survey.LogFileName = std::string(argv[1]);
    QCoreApplication::processEvents();

    std::vector<double> ours, bare;
    QString text;
    for (int i = 0; i < runs + 1; ++i) {
        w.Memo1->clear();
        paint(*w.Memo1);
        QElapsedTimer t;
        t.start();
        w.BT_Fast->click();
        paint(*w.Memo1);
        if (i > 0) ours.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);  // the first warms up
        text = w.Memo1->toPlainText();
    }
    QPlainTextEdit e;
    e.resize(w.Memo1->size());
    e.setFont(w.Memo1->font());
    e.show();
    for (int i = 0; i < runs + 1; ++i) {
        e.clear();
        paint(e);
        QElapsedTimer t;
        t.start();
        e.setPlainText(text);
        paint(e);
        if (i > 0) bare.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::printf("%.1f %.1f %lld\n", median(ours), median(bare), static_cast<long long>(text.count(QLatin1Char('\n'))));
    return 0;
}
