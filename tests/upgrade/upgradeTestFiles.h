#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A firmware image of `size` bytes whose every 1 KiB block differs from the others, so that a
// block sent twice or out of order shows in the file received.
inline QByteArray imageOf(int size) {
    QByteArray image(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 131 + i / 1024) & 0xFF);
    return image;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
