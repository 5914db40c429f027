// The window row of bench/run: 快速读取 in F_log_Main on a log whose kept lines fill the
// text area, from the click until the text is painted, against a bare
// QPlainTextEdit::setPlainText of the same text, painted. Every paint of any widget during
// the click is timed, so that the longest stretch without a visible change shows; the
// window's peak memory is the process's, read before the bare editor exists.
//   window_bench LOG RUNS [again]
// prints: ours-ms bare-ms kept-lines longest-stretch-ms peak-MB (medians of RUNS)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/platform/native_path.h"
#include "core/survey/survey.h"
#include "ui/malloc_arena.h"
#include "ui/U_Morvane_main.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Until the text area has painted what it holds.
void paint(QAbstractScrollArea& e) {
    e.viewport()->repaint();
    QCoreApplication::processEvents();
}

// The times of the paint events that any widget receives while it is armed.
class PaintClock : public QObject {
public:
    void arm(const QElapsedTimer& t) {
        timer_ = &t;
        paints_.clear();
    }
    // The longest time between the start, each paint and the end.
    double longestStretchMs(qint64 endNs) {
        timer_ = nullptr;
        qint64 last = 0, longest = 0;
        for (qint64 p : paints_) {
            longest = std::max(longest, p - last);
            last = p;
        }
        return static_cast<double>(std::max(longest, endNs - last)) / 1e6;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (timer_ && e->type() == QEvent::Paint) paints_.push_back(timer_->nsecsElapsed());
        return QObject::eventFilter(o, e);
    }

private:
    const QElapsedTimer* timer_ = nullptr;
    std::vector<qint64> paints_;
};

double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    morvane::ui::shareOneMallocArena();  // as the program does
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: window_bench LOG RUNS [again]\n", stderr);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[2]));
    // "again": each read replaces the text that the previous one left, as a user's second
    // 快速读取 does, instead of starting from an empty text area.
    const bool again = argc > 3 && std::string(argv[3]) == "again";
    QTemporaryDir exeDir;
    morvane::Survey survey;
    TF_log_Main w(survey, QFile::encodeName(exeDir.path() + "/P_Morvane").toStdString());
    w.show();
    // What 日志文件 would set; its dialog is not what is timed.
    survey.LogFileName = std::string(argv[1]);
    QCoreApplication::processEvents();
    PaintClock clock;
    app.installEventFilter(&clock);

    std::vector<double> ours, bare, stretch;
    QString text;
    for (int i = 0; i < runs + 1; ++i) {
        if (!again) w.Memo1->clear();
        paint(*w.Memo1);
        QElapsedTimer t;
        t.start();
        clock.arm(t);
        w.BT_Fast->click();
        while (w.commandRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        paint(*w.Memo1);
        const qint64 end = t.nsecsElapsed();
        const double longest = clock.longestStretchMs(end);
        if (i > 0) {  // the first warms up
            ours.push_back(static_cast<double>(end) / 1e6);
            stretch.push_back(longest);
        }
        text = w.Memo1->toPlainText();
    }
    const double peak = peakMegabytes();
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
    std::printf("%.1f %.1f %lld %.1f %.1f\n", median(ours), median(bare), static_cast<long long>(text.count(QLatin1Char('\n'))),
                median(stretch), peak);
    return 0;
}
