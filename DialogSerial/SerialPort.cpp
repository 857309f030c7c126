#include "SerialPort.h"

#include "throttled_reader.h"

#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <poll.h>
#else
#include <QSerialPortInfo>

#include <algorithm>
#endif

namespace {

template <typename Setting>
std::optional<Setting> lookUp(const QHash<QString, Setting>& table, const QString& text) {
    const auto found = table.constFind(text);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

bool deviceIsPresent(const QString& portName) {
#ifdef Q_OS_UNIX
    // The device file tells: a path of one's own, such as a pseudo-terminal's link, is never
    // among the listed ports.
    return QFileInfo::exists(
        portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName);
#else
    const auto ports = QSerialPortInfo::availablePorts();
    return std::any_of(ports.begin(), ports.end(), [&portName](const QSerialPortInfo& port) {
        return port.portName() == portName || port.systemLocation() == portName;
    });
#endif
}

// A terminal whose other end has hung up reads as empty for ever, and Qt reports each empty read
// as a read error while its read notification keeps firing.
bool hasHungUp(const QSerialPort& port) {
#ifdef Q_OS_UNIX
    pollfd watched{int(port.handle()), POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    Q_UNUSED(port);
    return false;
#endif
}

} // namespace

std::optional<SerialSettings> SerialSettings::fromParameterList(const QStringList& parms) {
    static const QHash<QString, QSerialPort::Parity> parities{
        {QStringLiteral("No"), QSerialPort::NoParity},
        {QStringLiteral("Odd"), QSerialPort::OddParity},
        {QStringLiteral("Even"), QSerialPort::EvenParity}};
    static const QHash<QString, QSerialPort::DataBits> dataBits{
        {QStringLiteral("8"), QSerialPort::Data8},
        {QStringLiteral("7"), QSerialPort::Data7},
        {QStringLiteral("6"), QSerialPort::Data6}};
    static const QHash<QString, QSerialPort::StopBits> stopBits{
        {QStringLiteral("1"), QSerialPort::OneStop}, {QStringLiteral("2"), QSerialPort::TwoStop}};

    if (parms.size() != 5)
        return std::nullopt;
    bool baudIsNumber = false;
    const qint32 baudRate = parms[1].toInt(&baudIsNumber, 10);
    const auto parity = lookUp(parities, parms[2]);
    const auto data = lookUp(dataBits, parms[3]);
    const auto stop = lookUp(stopBits, parms[4]);
    if (!baudIsNumber || !parity || !data || !stop)
        return std::nullopt;
    return SerialSettings{parms[0], baudRate, *parity, *data, *stop};
}

serial_port::serial_port(QObject* parent)
    : QObject(parent)
    , com(new QSerialPort(this))
    // The port is read no faster than the GUI thread takes its bytes, and buffers little itself.
    , reader(new ThrottledReader(com, [this](const QByteArray& bytes) { emit received(bytes); }))
    , presenceCheck(new QTimer(this)) {
    com->setReadBufferSize(ThrottledReader::kPieceBytes);
    presenceCheck->setInterval(kPresenceCheckMs);
    connect(com, &QSerialPort::errorOccurred, this, &serial_port::takeError);
    connect(presenceCheck, &QTimer::timeout, this, &serial_port::checkPresence);
}

QString serial_port::openPort(const SerialSettings& settings) {
    com->setPortName(settings.portName);
    com->setBaudRate(settings.baudRate, QSerialPort::AllDirections);
    com->setParity(settings.parity);
    com->setDataBits(settings.dataBits);
    com->setStopBits(settings.stopBits);
    com->setFlowControl(QSerialPort::NoFlowControl);
    if (!com->open(QIODevice::ReadWrite))
        return settings.portName + QStringLiteral(": ") + com->errorString();
    deviceAway = false;
    presenceCheck->start();
    return QString();
}

void serial_port::closePort() {
    presenceCheck->stop();
    deviceAway = false;
    com->close();
}

void serial_port::send(const QByteArray& frame) {
    QMutexLocker lock(&muxtex);
    // A frame still on its way when the link closes has nowhere to go.
    if (com->isOpen()) {
        com->write(frame);
        // At once, so that a frame sent right before the port closes or the thread ends leaves.
        com->flush();
    }
}

void serial_port::release(qint64 bytes) {
    reader->release(bytes);
}

void serial_port::takeError(QSerialPort::SerialPortError error) {
    if (!com->isOpen())
        return;
    // A device that went away keeps failing every read notification: only closing the port
    // stops that.
    if (error == QSerialPort::ResourceError || (error == QSerialPort::ReadError && deviceHasGone()))
        loseDevice();
}

void serial_port::checkPresence() {
    if (!deviceAway) {
        if (deviceHasGone())
            loseDevice();
        return;
    }
    // The settings are the port's own still; a device still settling in fails, and is tried
    // again at the next check.
    if (!deviceIsPresent(com->portName()) || !com->open(QIODevice::ReadWrite))
        return;
    deviceAway = false;
    emit deviceBack();
}

void serial_port::loseDevice() {
    deviceAway = true;
    com->close();
    emit deviceLost();
}

bool serial_port::deviceHasGone() const {
    return hasHungUp(*com) || !deviceIsPresent(com->portName());
}

thread_serial::thread_serial(QObject* parent)
    : ThreadOwner(new serial_port, QStringLiteral("serial"), parent) {}
