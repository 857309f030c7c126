#pragma once

#include "morvik_link.h"

#include <QByteArray>
#include <QObject>
#include <QQueue>

// Bytes that a link worker received on its own thread, held on the GUI thread for the receive
// parser, which reads them as it would read the port itself. It tells how many bytes the parser
// took, so that the worker can hand over more.
class ReceiveBuffer : public QObject, public MorvikLink {
    Q_OBJECT
public:
    explicit ReceiveBuffer(QObject* parent = nullptr)
        : QObject(parent) {}

    qint64 bytesAvailable() const override { return size_; }
    QByteArray read(qint64 maxBytes) override;

public slots:
    void append(const QByteArray& bytes);

signals:
    void readyRead();
    void taken(qint64 bytes);

private:
    QQueue<QByteArray> pieces_;
    int frontTaken_ = 0; // bytes of the first piece already read
    qint64 size_ = 0;
};
