#pragma once

#include "thread_owner.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <optional>

class ThrottledReader;

// The line settings chosen in the serial dialog.
struct SerialSettings {
    QString portName;
    qint32 baudRate = 115200;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    // From the dialog's five texts: port name, baud rate, parity ("No", "Odd", "Even"), data
    // bits ("8", "7", "6") and stop bits ("1", "2"). None if a text names no setting.
    static std::optional<SerialSettings> fromParameterList(const QStringList& parms);
};

// Owns the serial port and does all of its I/O on the serial thread: opening, closing, reading
// and writing, so the port is never used from two threads and writes go out in the order in
// which they were asked for.
class serial_port : public QObject {
    Q_OBJECT
public:
    explicit serial_port(QObject* parent = nullptr);

    // Both run on the serial thread. Opening returns why it failed, or nothing.
    QString openPort(const SerialSettings& settings);
    void closePort();

public slots:
    void send(const QByteArray& frame);
    // The GUI thread has taken bytes handed over by `received`.
    void release(qint64 bytes);

signals:
    void received(const QByteArray& bytes);

private:
    void dropVanishedDevice(QSerialPort::SerialPortError error);

    QSerialPort* com;
    ThrottledReader* reader;
    QMutex muxtex;
};

// Owns the serial thread and the worker moved into it.
class thread_serial : public ThreadOwner {
    Q_OBJECT
public:
    explicit thread_serial(QObject* parent = nullptr);

    serial_port* worker() const { return workerAs<serial_port>(); }
    void onStart() { start(); }
};
