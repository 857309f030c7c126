#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QPointer>

// What the receive parser reads from. The object that opens the link also connects the
// link's readyRead notification to morvik_Protocol::on_ready.
class MorvikLink {
public:
    virtual ~MorvikLink() = default;
    // Bytes that can be read now; zero or negative means nothing to read.
    virtual qint64 bytesAvailable() const = 0;
    // All bytes available now (one datagram on a datagram link).
    virtual QByteArray readAll() = 0;
};

// A link over any stream device (serial port, TCP socket). It does not own the device.
class IoDeviceLink final : public MorvikLink {
public:
    explicit IoDeviceLink(QIODevice* device)
        : device_(device) {}
    qint64 bytesAvailable() const override { return device_ ? device_->bytesAvailable() : 0; }
    QByteArray readAll() override { return device_ ? device_->readAll() : QByteArray(); }

private:
    QPointer<QIODevice> device_;
};
