/*
 * Passes open and close requests, received bytes and news of the device between the GUI thread and
 * the port worker on the serial thread. Bytes go from the worker into the buffer and on to the
 * protocol object, and the buffer's reports of bytes taken go back to the worker. Opening and
 * closing wait for the worker, and `open` changes only after its answer.
 */
#include "SerialLink.h"

SerialLink::SerialLink(serial_port* worker, QObject* parent)
    : QObject(parent)
    , worker(worker)
    , receiveBuffer(new ReceiveBuffer(this))
    , morvik_protcol(new morvik_Protocol(this)) {
    morvik_protcol->setLink(receiveBuffer);
    connect(receiveBuffer, &ReceiveBuffer::readyRead, morvik_protcol, &morvik_Protocol::on_ready);
    connect(worker, &serial_port::received, receiveBuffer, &ReceiveBuffer::append);
    connect(receiveBuffer, &ReceiveBuffer::taken, worker, &serial_port::release);
    connect(worker, &serial_port::deviceLost, this, &SerialLink::takeLoss);
    connect(worker, &serial_port::deviceBack, this, &SerialLink::takeReturn);
}

void SerialLink::open_com(const QStringList& parms) {
    if (open)
        closeLink();
    else
        openLink(parms);
}

SendFunction SerialLink::sendFunction() const {
    // The function holds the worker's pointer and not `this`, so calling it does not go through
    // the link object.
    serial_port* const sender = worker;
    return {sender, [sender](const QByteArray& frame) {
                sender->send(frame);
            }};
}

void SerialLink::openLink(const QStringList& parms) {
    const QString failure = openOnWorker(parms);
    if (!failure.isEmpty()) {
        emit openFailed(failure);
        return;
    }
    open = true;
    // Indices 0 and 1 exist here: an open succeeds only with a list of exactly five texts.
    openPortName = parms[0];
    openBaudRate = parms[1];
    emit opened(description());
    emit serial_open();
}

QString SerialLink::description() const {
    return tr("串口:") + openPortName + tr("  波特率:") + openBaudRate;
}

void SerialLink::closeLink() {
    emit aboutToClose();
    // Blocking, so the port is closed before `closed` goes out. Called from the serial thread
    // itself, it would deadlock.
    QMetaObject::invokeMethod(
        worker, [this] { worker->closePort(); }, Qt::BlockingQueuedConnection);
    open = false;
    away = false;
    openPortName.clear();
    emit closed();
}

// The worker's news may have been on its way while the user closed the link.
void SerialLink::takeLoss() {
    if (!open || away)
        return;
    away = true;
    emit connectionLost();
}

void SerialLink::takeReturn() {
    // A return counts only after a loss was taken, so `reconnected` is emitted only after
    // `connectionLost`.
    if (!open || !away)
        return;
    away = false;
    emit reconnected(QDateTime::currentDateTime());
}

QString SerialLink::openOnWorker(const QStringList& parms) {
    const auto settings = SerialSettings::fromParameterList(parms);
    if (!settings)
        return QStringLiteral("unknown line settings: ") + parms.join(QLatin1Char(' '));
    // Filled with the worker's return value. The lambda may hold `settings` by reference because
    // the call waits until it has run.
    QString failure;
    // The port belongs to the serial thread; the GUI waits for the outcome of the open there.
    QMetaObject::invokeMethod(
        worker, [this, &settings] { return worker->openPort(*settings); },
        Qt::BlockingQueuedConnection, &failure);
    return failure;
}
