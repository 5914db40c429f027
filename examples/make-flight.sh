#!/bin/sh
# Regenerates examples/flight: a short synthetic survey flight (a text log of an
# ArduPilot-style flight controller with CR LF lines and six CAM records) and the six
# photos it triggered. Same script, same bytes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/flight"
mkdir -p "$out"

LC_ALL=C awk 'BEGIN {
  eol = "\r\n"
  # The header: each message once in FMT, then a few parameters.
  printf "FMT, 128, 89, FMT, BBnNZ, Type,Length,Name,Format,Columns%s", eol
  printf "FMT, 129, 23, PARM, QNf, TimeUS,Name,Value%s", eol
  printf "FMT, 130, 45, GPS, QBIHBcLLefffB, TimeUS,Status,GMS,GWk,NSats,HDop,Lat,Lng,Alt,Spd,GCrs,VZ,U%s", eol
  printf "FMT, 131, 43, IMU, QffffffIIfBB, TimeUS,GyrX,GyrY,GyrZ,AccX,AccY,AccZ,EG,EA,T,GH,AH%s", eol
  printf "FMT, 132, 27, ATT, QccccCCCC, TimeUS,DesRoll,Roll,DesPitch,Pitch,DesYaw,Yaw,ErrRP,ErrYaw%s", eol
  printf "FMT, 133, 35, BARO, QffcfIff, TimeUS,Alt,Press,Temp,CRt,SMS,Offset,GndTemp%s", eol
  printf "FMT, 134, 39, CTUN, Qfffffffccf, TimeUS,ThI,ABst,ThO,ThH,DAlt,Alt,BAlt,DSAlt,SAlt,TAlt%s", eol
  printf "FMT, 135, 73, MSG, QZ, TimeUS,Message%s", eol
  printf "FMT, 136, 55, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw%s", eol
  split("SYSID_SW_MREV 120|SYSID_THISMAV 1|CAM_TRIGG_TYPE 1|CAM_DURATION 10|CAM_TRIGG_DIST 25|WPNAV_SPEED 800|RTL_ALT 6000|BATT_CAPACITY 16000", parm, "|")
  for (i = 1; i <= 8; i++) {
    split(parm[i], kv, " ")
    printf "PARM, %d, %s, %s%s", 31263488 + i * 1043, kv[1], kv[2], eol
  }

  # The flight: 4 Hz IMU/ATT/BARO, 2 Hz GPS/CTUN, a photo every 10 s along a line to the east.
  t0 = 377205886; gms0 = 282674400; week = 1946
  lat0 = 30.3484544; lng0 = 100.004582; home = 371.45
  printf "MSG, %d, ArduCopter V3.4.6 (a06c6a1c)%s", t0 - 900000, eol
  printf "MSG, %d, Frame: QUAD%s", t0 - 850000, eol
  photo = 0
  for (c = 0; c < 66; c++) {
    t = t0 + c * 250000
    ms = gms0 + c * 250
    lng = lng0 + c * 0.0000261
    lat = lat0 + (c % 3) * 0.0000004
    # Integer hundredths, so that no value prints as "-0.00".
    rel = (20000 + (c % 7) * 13 - 39) / 100
    yaw = (9000 + (c % 9) * 41 - 164) / 100
    roll = ((c % 11) * 37 - 185) / 100
    pitch = ((c % 13) * 29 - 174) / 100
    printf "IMU, %d, %.6f, %.6f, %.6f, %.5f, %.5f, %.5f, 0, 0, 41.2%d, 1, 1%s", \
      t + 1200, (c % 3) * 0.0013 - 0.0013, (c % 4) * 0.0009 - 0.0013, (c % 5) * 0.0007 - 0.0014, \
      0.12 + (c % 6) * 0.011, -0.07 + (c % 5) * 0.013, -9.81 + (c % 4) * 0.017, c % 10, eol
    printf "ATT, %d, %d, %.2f, %d, %.2f, %d, %.2f, 0.01, 0.03%s", \
      t + 2900, 0, roll, 0, pitch, 90, yaw, eol
    printf "BARO, %d, %.2f, %.2f, 28.51, %.2f, %d, 0, 0%s", \
      t + 4100, rel + 0.41, 79453.11 - rel * 9.6, (c % 3) * 0.05 - 0.05, (t + 4100) / 1000, eol
    if (c % 2 == 0) {
      printf "GPS, %d, 3, %d, %d, 14, 0.71, %.7f, %.7f, %.2f, 5.01, 89.7%d, -0.02, 1%s", \
        t + 6800, ms, week, lat, lng, home + rel, c % 10, eol
      printf "CTUN, %d, 0.38, 0, 0.41, 0.38, 200, %.2f, %.2f, 0, 0, 200%s", \
        t + 7300, rel, rel + 0.41, eol
    }
    if (c % 10 == 5 && photo < 6) {
      photo++
      printf "CAM, %d, %d, %d, %.7f, %.7f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f%s", \
        t + 9500, ms + 9, week, lat, lng, home + rel, rel, home + rel - 0.57, roll, pitch, yaw, eol
    }
    if (c == 33) printf "MSG, %d, Mission: 3 WP%s", t + 8000, eol
  }
  printf "MSG, %d, Mission: 7 RTL%s", t0 + 66 * 250000, eol
}' > "$out/flight.log"

# One tiny photo per CAM record, each a shade lighter than the last.
command -v convert >/dev/null || { echo "make-flight.sh: needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 1; }
for i in 1 2 3 4 5 6; do
  convert -size 8x8 "xc:gray$((20 + i * 10))" -strip -quality 75 "$out/IMG_000$i.JPG"
done
