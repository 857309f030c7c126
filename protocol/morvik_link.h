#pragma once

#include <QByteArray>
#include <QPointer>

#include <functional>

// What the receive parser reads from. The object that opens the link also connects the
// link's readyRead notification to morvik_Protocol::on_ready.
class MorvikLink {
public:
    virtual ~MorvikLink() = default;
    // Bytes that can be read now; zero or negative means nothing to read.
    virtual qint64 bytesAvailable() const = 0;
    // At most maxBytes of the bytes available now, oldest first.
    virtual QByteArray read(qint64 maxBytes) = 0;
};

// How an open link sends one frame: the object that does the sending and the call itself.
// A signal connected to `send` with `receiver` as context reaches it as a queued call whenever
// the receiver lives on another thread, so a link worker's writes stay on the worker's thread.
struct SendFunction {
    QPointer<QObject> receiver;
    std::function<void(const QByteArray&)> send;

    bool isSet() const { return receiver && send; }
};
