#pragma once
// Files for a window test: a program folder and a flight folder under one temporary
// folder, written and read as raw bytes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "core/platform/codec.h"

namespace morvane::testing {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A native (UTF-8) path as the program's code page 936 bytes.
inline std::string cp936Path(const QString& path) { return utf16ToCp936(path.toStdU16String()); }

inline QByteArray cp936Bytes(const QString& text) {
    return QByteArray::fromStdString(utf16ToCp936(text.toStdU16String()));
}

}  // namespace morvane::testing
