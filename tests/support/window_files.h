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

// A path as the core holds it: the file system's own bytes.
inline std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A path's code page 936 form, as the panels show it.
inline std::string cp936Path(const QString& path) { return utf16ToCp936(path.toStdU16String()); }

inline QByteArray cp936Bytes(const QString& text) {
    return QByteArray::fromStdString(utf16ToCp936(text.toStdU16String()));
}

}  // namespace morvane::testing
