#include "SerialPort.h"

#include "throttled_reader.h"

#include <QHash>
#include <QMutexLocker>

namespace {

template <typename Setting>
std::optional<Setting> lookUp(const QHash<QString, Setting>& table, const QString& text) {
    const auto found = table.constFind(text);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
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
    , reader(new ThrottledReader(com, [this](const QByteArray& bytes) { emit received(bytes); })) {
    com->setReadBufferSize(ThrottledReader::kPieceBytes);
    connect(com, &QSerialPort::errorOccurred, this, &serial_port::dropVanishedDevice);
}

QString serial_port::openPort(const SerialSettings& settings) {
    com->setPortName(settings.portName);
    com->setBaudRate(settings.baudRate, QSerialPort::AllDirections);
    com->setParity(settings.parity);
    com->setDataBits(settings.dataBits);
    com->setStopBits(settings.stopBits);
    com->setFlowControl(QSerialPort::NoFlowControl);
    if (com->open(QIODevice::ReadWrite))
        return QString();
    return settings.portName + QStringLiteral(": ") + com->errorString();
}

void serial_port::closePort() {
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

void serial_port::dropVanishedDevice(QSerialPort::SerialPortError error) {
    // A device that went away keeps failing every read notification; closing it here stops
    // that. The link stays open for the user, who closes it with the dialog's button.
    if (error == QSerialPort::ResourceError)
        com->close();
}

thread_serial::thread_serial(QObject* parent)
    : ThreadOwner(new serial_port, QStringLiteral("serial"), parent) {}
