#include "receive_buffer.h"

QByteArray ReceiveBuffer::readAll() {
    QByteArray all;
    all.swap(pending);
    return all;
}

void ReceiveBuffer::append(const QByteArray& bytes) {
    pending.append(bytes);
    emit readyRead();
}
