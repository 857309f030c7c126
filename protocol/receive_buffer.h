#pragma once

#include "morvik_link.h"

#include <QByteArray>
#include <QObject>

// Bytes that a link worker received on its own thread, held on the GUI thread for the receive
// parser, which reads them as it would read the port itself.
class ReceiveBuffer : public QObject, public MorvikLink {
    Q_OBJECT
public:
    explicit ReceiveBuffer(QObject* parent = nullptr)
        : QObject(parent) {}

    qint64 bytesAvailable() const override { return pending.size(); }
    QByteArray readAll() override;

public slots:
    void append(const QByteArray& bytes);

signals:
    void readyRead();

private:
    QByteArray pending;
};
