/*
 * Building the fixture writes the log and the photos to disk; window() then makes a main window on
 * the caller's Survey and sets that survey's field flags.
 */
#pragma once
// A small flight for window tests: a program folder, and a flight folder with a text log of
// three CAM lines and as many photos as asked.
#include <QTemporaryDir>

#include <memory>

#include "core/survey/survey.h"
#include "ui/U_Morvane_main.h"
#include "tests/support/window_files.h"

namespace morvane::testing {

// The shots are 2.5 s apart in both clocks: TimeUS grows by 2500000, GPSTime by 2500.
inline const QByteArray kFlightLog =
    "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw\r\n"
    "GPS, 377212686, 3, 282674400\r\n"
    "CAM, 378465386, 282675659, 1946, 30.3484552, 100.0047125, 571.71, 200.26, 571.14, 0.00, -0.29, 90.41\r\n"
    "CAM, 380965386, 282678159, 1946, 30.3484544, 100.0049735, 571.19, 199.74, 570.62, -0.37, -1.16, 90.82\r\n"
    "CAM, 383465386, 282680659, 1946, 30.3484548, 100.0052345, 571.58, 200.13, 571.01, -0.74, 1.74, 91.23\r\n";

struct FlightFolder {
    explicit FlightFolder(int photos) {
        exeDir = tmp.filePath(QStringLiteral("program"));
        dir = tmp.filePath(QStringLiteral("flight"));
        log = dir + QStringLiteral("/flight.log");
        QDir().mkpath(exeDir);
        writeBytes(log, kFlightLog);
        // Just the JPEG start and end markers: no EXIF, so no capture time to read.
        for (int i = 1; i <= photos; ++i) writeBytes(photo(i), "\xff\xd8\xff\xd9");
    }
    // Numbered from 1 and padded to four digits: photo(1) is IMG_0001.JPG.
    QString photo(int i) const { return dir + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')); }
    std::unique_ptr<TF_log_Main> window(Survey& survey) const {
        auto w = std::make_unique<TF_log_Main>(survey, cp936Path(exeDir + QStringLiteral("/P_Morvane")));
        // Set after the window is built, so whatever its constructor left in flags 1 to 12 is
        // overwritten: 5, 6, 7, 10, 11 and 12 on, the others off.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) survey.CamSetV[n] = 0;
        for (int n : {5, 6, 7, 10, 11, 12}) survey.CamSetV[n] = 1;
        return w;
    }

    // Deletes the whole tree when the fixture goes, so the paths below are good only during its
    // lifetime.
    QTemporaryDir tmp;
    QString exeDir, dir, log;
};

}  // namespace morvane::testing
