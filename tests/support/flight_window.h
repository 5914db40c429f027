#pragma once
// The main window on the small flight of flight_folder.h, shown, with its boxes scripted:
// what most window tests of the commands start from.
#include <QTest>

#include <memory>

#include "tests/support/box_script.h"
#include "tests/support/flight_folder.h"
#include "ui/memo_screen.h"

namespace morvane::testing {

// The text area's working text, as the core holds it.
inline QByteArray memoText(TF_log_Main& w) { return QByteArray::fromStdString(ui::memoBytes(*w.Memo1)); }

// 日志文件 answered with the log, then 快速读取.
inline void chooseAndRead(TF_log_Main& w, BoxScript& script, const QString& log) {
    script.answerFile(log);
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QTest::mouseClick(w.BT_Fast, Qt::LeftButton);
}

struct FlightWindow {
    explicit FlightWindow(int photos) : flight(photos), w(flight.window(survey)) { w->show(); }

    // 日志文件 answered with the flight's log.
    void chooseLog() {
        script.answerFile(flight.log);
        click(w->Button2);
    }
    void readLog() { chooseAndRead(*w, script, flight.log); }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QByteArray text() { return memoText(*w); }

    FlightFolder flight;
    Survey survey;
    std::unique_ptr<TF_log_Main> w;
    BoxScript script;
};

}  // namespace morvane::testing
