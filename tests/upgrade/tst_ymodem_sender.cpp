// The YMODEM sender on its own thread, against a radar played by the test through the two
// queues it shares with the link: the packets it builds, and how it answers the radar.

#include "YModemMorvik.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr int kTimeoutMs = 30000;

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

const QByteArray ACK("\x06");
const QByteArray NAK("\x15");
const QByteArray C("C");
const QByteArray CAN("\x18");
const QByteArray EOT("\x04");

// The bytes of the test files: byte i is (31 i + 7) mod 256.
QByteArray fileBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) & 0xFF);
    return bytes;
}

// Block 0 of a file, written out: SOH 00 FF, name 00 size 00, zeros up to 128, CRC.
QByteArray literalHeader(const QByteArray& name, const QByteArray& size, const char* crc) {
    QByteArray data = name + '\0' + size + '\0';
    data.append(QByteArray(128 - data.size(), '\0'));
    return hex("01 00 FF") + data + hex(crc);
}

// A radar played by the test: it answers every packet the sender queues with what `answer`
// returns for it, and records the packets.
using Answer = std::function<QByteArray(const QByteArray& packet)>;

// A receiver that takes the file: ACK and C for block 0, ACK for a data block, NAK for the first
// EOT and ACK and C for the second, ACK for the final block 0.
QByteArray wellBehaved(const QByteArray& packet, int& eots) {
    if (packet == EOT)
        return ++eots == 1 ? NAK : ACK + C;
    if (packet.startsWith(hex("01 00 FF")) && packet.at(3) != '\0')
        return ACK + C;
    return ACK;
}

} // namespace

class tst_ymodem_sender : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void crcCheckValue();
    void packetLayout_data();
    void packetLayout();
    void headerNameFitsBlockZero_data();
    void headerNameFitsBlockZero();

    void sendsAWholeFile_data();
    void sendsAWholeFile();
    void resendsBlockZeroOnNak();
    void abortsAfterTheTwentyFirstNak();
    void resendsADataBlockAnsweredWithCOrCan();
    void twoCansInARowCancel_data();
    void twoCansInARowCancel();
    void givesUpWhenTheRadarFallsSilent_data();
    void givesUpWhenTheRadarFallsSilent();
    void noEndWithoutTheFinalAcknowledgement();
    void reportsAMissingFile();
    void theThreadEndsWithTheTransfer();
    void stopBeforeBlockZeroTellsTheRadarNothing();
    void stopAfterBlockZeroReplacesThePendingBlockWithTwoCans();

private:
    QString writeFile(const QString& name, const QByteArray& contents);
    void startSender(const QString& path, int answerTimeoutMs = Ymodem::kAnswerTimeoutMs);
    // The next packet the sender queues; none once its thread has ended.
    std::optional<QByteArray> nextPacket();
    // Starts a sender for the file, asks for the file with `request`, plays the radar until the
    // sender's thread ends and returns the packets it queued.
    QList<QByteArray> run(const QString& path, const Answer& answer, const QByteArray& request = C);
    QString lastLine() const;

    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<YmodemThread> owner;
    std::unique_ptr<QSignalSpy> lines;
    std::unique_ptr<QSignalSpy> ends;
    std::unique_ptr<QSignalSpy> failures;
    ThreadSafeQueue<char> rcvBuf;
    ThreadSafeQueue<QByteArray> sendBuf;
    SenderOutcome packetsOnly; // for senders built only to make packets
};

void tst_ymodem_sender::init() {
    directory = std::make_unique<QTemporaryDir>();
    rcvBuf.clear();
    sendBuf.clear();
}

void tst_ymodem_sender::cleanup() {
    lines.reset();
    ends.reset();
    failures.reset();
    owner.reset();
}

QString tst_ymodem_sender::writeFile(const QString& name, const QByteArray& contents) {
    const QString path = directory->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

void tst_ymodem_sender::startSender(const QString& path, int answerTimeoutMs) {
    owner = std::make_unique<YmodemThread>(path, rcvBuf, sendBuf, answerTimeoutMs);
    lines = std::make_unique<QSignalSpy>(owner.get(), &YmodemThread::showText);
    ends = std::make_unique<QSignalSpy>(owner.get(), &YmodemThread::UpgradeEnd);
    failures = std::make_unique<QSignalSpy>(owner.get(), &YmodemThread::UpgradeFailed);
    owner->start();
}

QString tst_ymodem_sender::lastLine() const {
    return lines->isEmpty() ? QString() : lines->constLast().at(0).toString();
}

std::optional<QByteArray> tst_ymodem_sender::nextPacket() {
    const QDeadlineTimer deadline(kTimeoutMs);
    while (owner->isRunning() && !deadline.hasExpired()) {
        if (const std::optional<QByteArray> packet = sendBuf.tryGet())
            return packet;
        QTest::qWait(1);
    }
    return sendBuf.tryGet(); // queued just before the thread ended
}

QList<QByteArray> tst_ymodem_sender::run(const QString& path, const Answer& answer,
                                         const QByteArray& request) {
    startSender(path);
    for (const char byte : request)
        rcvBuf.put(byte);
    QList<QByteArray> packets;
    while (const std::optional<QByteArray> packet = nextPacket()) {
        packets << *packet;
        for (const char byte : answer(*packet))
            rcvBuf.put(byte);
    }
    owner->stop();
    while (const std::optional<QByteArray> packet = sendBuf.tryGet())
        packets << *packet;
    QCoreApplication::processEvents(); // the sender's last signals
    return packets;
}

void tst_ymodem_sender::crcCheckValue() {
    QCOMPARE(Ymodem::calc_crc(QByteArray("123456789")), quint16(0x31C3));
    QCOMPARE(Ymodem::calc_crc(QStringLiteral("123456789")), quint16(0x31C3));
    QCOMPARE(Ymodem::_make_send_checksum("123456789"), hex("31 C3"));
    QCOMPARE(Ymodem::calc_crc(QByteArray(128, '\0')), quint16(0));
}

void tst_ymodem_sender::packetLayout_data() {
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");

    const Ymodem sender(QString(), rcvBuf, sendBuf, StopRequest(), packetsOnly);
    const QByteArray file = fileBytes(2049);
    QTest::newRow("block 0: name, 00, size, 00, zeros, CRC high first")
        << sender.headerPacket("fw.bin", 2048) << literalHeader("fw.bin", "2048", "85 50");
    QTest::newRow("block 0 of an empty file")
        << sender.headerPacket("empty.bin", 0) << literalHeader("empty.bin", "0", "AA EC");
    QTest::newRow("final block 0: 128 zeros, CRC 0000")
        << Ymodem::finalHeaderPacket() << hex("01 00 FF") + QByteArray(128, '\0') + hex("0000");
    QTest::newRow("a whole 1 KiB chunk is not padded")
        << sender.dataPacket(file.left(1024), 1) << hex("02 01 FE") + file.left(1024) + hex("F009");
    QTest::newRow("a short chunk is padded with 1A")
        << sender.dataPacket(file.mid(2048), 3)
        << hex("02 03 FC") + file.mid(2048) + QByteArray(1023, '\x1A') + hex("6E16");
    QTest::newRow("sequence 256 wraps to 00 with complement FF")
        << sender.dataPacket(file.left(1024), 0).left(3) << hex("02 00 FF");
    QTest::newRow("sequence 255, complement 00")
        << Ymodem::_make_data_packet_header(1024, 255) << hex("02 FF 00");
    QTest::newRow("a 128-byte block header uses SOH")
        << Ymodem::_make_data_packet_header(128, 7) << hex("01 07 F8");
}

void tst_ymodem_sender::packetLayout() {
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    QCOMPARE(built.toHex(' '), expected.toHex(' '));
}

void tst_ymodem_sender::headerNameFitsBlockZero_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("expected");

    const QString ascii101 = QString(97, QLatin1Char('a')) + QStringLiteral(".bin");
    QTest::newRow("101 ASCII characters: the first 100")
        << ascii101 << qint64(5) << ascii101.left(100);
    QTest::newRow("a short name is kept")
        << QStringLiteral("固件.bin") << qint64(5) << QStringLiteral("固件.bin");
    // 40 three-byte characters and ".bin": 124 bytes, 4 too many beside "123456" and two 00s.
    QTest::newRow("a long Chinese name loses whole characters before its suffix")
        << QString(40, QChar(0x56FA)) + QStringLiteral(".bin") << qint64(123456)
        << QString(38, QChar(0x56FA)) + QStringLiteral(".bin");
    // 31 four-byte characters (surrogate pairs in UTF-16) and ".bin": 128 bytes, 3 too many.
    const QString rocket = QString::fromUcs4(U"\U0001F680");
    QTest::newRow("characters outside the BMP are never split")
        << rocket.repeated(31) + QStringLiteral(".bin") << qint64(1)
        << rocket.repeated(30) + QStringLiteral(".bin");
    QTest::newRow("a suffix that leaves no room is cut instead")
        << QStringLiteral("a.") + QString(60, QChar(0x56FA)) << qint64(1)
        << QStringLiteral("a.") + QString(41, QChar(0x56FA));
}

void tst_ymodem_sender::headerNameFitsBlockZero() {
    QFETCH(QString, fileName);
    QFETCH(qint64, size);
    QFETCH(QString, expected);
    const QString name = Ymodem::headerName(fileName, size);
    QCOMPARE(name, expected);
    const Ymodem sender(QString(), rcvBuf, sendBuf, StopRequest(), packetsOnly);
    const QByteArray packet = sender.headerPacket(name, size);
    QCOMPARE(packet.size(), 133);
    QVERIFY(packet.mid(3, 128).startsWith(name.toUtf8() + '\0' + QByteArray::number(size) + '\0'));
}

void tst_ymodem_sender::sendsAWholeFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("firstEotAcknowledged"); // as rb does
    QTest::addColumn<QStringList>("progressLines");

    QTest::newRow("2049 bytes, EOT answered NAK then ACK")
        << 2049 << false
        << QStringList{"Packet  -- 50.0%>>>", "Packet  -- 100.0%>>>", "Packet  -- 100.0%>>>"};
    QTest::newRow("2048 bytes, first EOT acknowledged at once")
        << 2048 << true << QStringList{"Packet  -- 50.0%>>>", "Packet  -- 100.0%>>>"};
    QTest::newRow("an empty file has no data block") << 0 << false << QStringList{};
}

void tst_ymodem_sender::sendsAWholeFile() {
    QFETCH(int, size);
    QFETCH(bool, firstEotAcknowledged);
    QFETCH(QStringList, progressLines);
    const QByteArray file = fileBytes(size);
    const QString path = writeFile(QStringLiteral("fw.bin"), file);

    int eots = 0;
    const QList<QByteArray> packets = run(path, [&](const QByteArray& packet) {
        if (firstEotAcknowledged && packet == EOT)
            return ACK + C;
        return wellBehaved(packet, eots);
    });

    // Block 0, the data blocks in order, the end of transmission, the final block 0.
    const Ymodem sender(path, rcvBuf, sendBuf, StopRequest(), packetsOnly);
    QList<QByteArray> expected{sender.headerPacket(QStringLiteral("fw.bin"), size)};
    quint8 sequence = 1;
    for (int offset = 0; offset < size; offset += 1024)
        expected << sender.dataPacket(file.mid(offset, 1024), sequence++);
    expected << EOT;
    if (!firstEotAcknowledged)
        expected << EOT;
    expected << Ymodem::finalHeaderPacket();
    QCOMPARE(packets, expected);

    QStringList shown;
    for (const QList<QVariant>& line : qAsConst(*lines))
        shown << line.at(0).toString();
    QCOMPARE(shown, QStringList{"Packet 0 >>>"} + progressLines +
                        QStringList{"！！！设备烧录程序中，雷达请勿断电！！！"});
    QCOMPARE(ends->count(), 1);
    const SendTask& task = owner->task();
    QCOMPARE(task.get_valid_sent_bytes(), qint64(size));
    QCOMPARE(task.get_valid_sent_packets(), qint64(progressLines.size()));
    QCOMPARE(task.sent_packets(), qint64(progressLines.size() + 2));
}

void tst_ymodem_sender::resendsBlockZeroOnNak() {
    const QString path = writeFile(QStringLiteral("fw.bin"), fileBytes(100));
    int headers = 0;
    int eots = 0;
    const QList<QByteArray> packets = run(path, [&](const QByteArray& packet) {
        if (packet.startsWith(hex("01 00 FF")) && packet.at(3) != '\0' && ++headers <= 2)
            return NAK; // a block 0 damaged on a noisy line, twice
        return wellBehaved(packet, eots);
    });
    QCOMPARE(packets.count(packets.first()), 3);
    QCOMPARE(ends->count(), 1);
    QCOMPARE(owner->task().get_valid_sent_bytes(), qint64(100));
}

void tst_ymodem_sender::abortsAfterTheTwentyFirstNak() {
    const QString path = writeFile(QStringLiteral("fw.bin"), fileBytes(3000));
    int eots = 0;
    const QList<QByteArray> packets = run(path, [&](const QByteArray& packet) {
        return packet.startsWith(hex("02 02 FD")) ? NAK : wellBehaved(packet, eots);
    });
    // Block 2 goes out once and is resent after each of 20 NAKs; the 21st NAK gives two CANs.
    QCOMPARE(packets.count(packets.at(2)), 21);
    QCOMPARE(packets.mid(packets.size() - 2), (QList<QByteArray>{CAN, CAN}));
    QCOMPARE(packets.size(), 1 + 1 + 21 + 2);
    QCOMPARE(ends->count(), 0);
    QCOMPARE(owner->task().missing_sent_packets(), qint64(21));
    QVERIFY(!owner->completed());
    QCOMPARE(lastLine(), QStringLiteral("！！！升级失败：数据块多次被拒收！！！"));
    QCOMPARE(failures->count(), 1);
}

void tst_ymodem_sender::resendsADataBlockAnsweredWithCOrCan() {
    const QString path = writeFile(QStringLiteral("fw.bin"), fileBytes(1500));
    int firstBlockAnswers = 0;
    int eots = 0;
    const QList<QByteArray> packets = run(path, [&](const QByteArray& packet) {
        if (packet.startsWith(hex("02 01 FE"))) {
            static const QList<QByteArray> answers{C, CAN, NAK, CAN, ACK};
            return answers.at(firstBlockAnswers++);
        }
        return wellBehaved(packet, eots);
    });
    QCOMPARE(packets.count(packets.at(1)), 5);
    QCOMPARE(ends->count(), 1);
    QCOMPARE(owner->task().missing_sent_packets(), qint64(1)); // C and CAN not counted
}

void tst_ymodem_sender::twoCansInARowCancel_data() {
    QTest::addColumn<int>("cancelledPacket"); // the packet answered CAN CAN; -1: none was sent
    // A 3000-byte file: block 0, data blocks 1 to 3, EOT, EOT and the final block 0.
    QTest::newRow("instead of the request for the file") << -1;
    QTest::newRow("block 0") << 0;
    QTest::newRow("a data block") << 2;
    QTest::newRow("the first EOT") << 4;
    QTest::newRow("the final block 0") << 6;
}

void tst_ymodem_sender::twoCansInARowCancel() {
    QFETCH(int, cancelledPacket);
    const QString path = writeFile(QStringLiteral("fw.bin"), fileBytes(3000));
    int eots = 0;
    int answered = 0;
    const QList<QByteArray> packets = run(
        path,
        [&](const QByteArray& packet) {
            return answered++ == cancelledPacket ? CAN + CAN : wellBehaved(packet, eots);
        },
        cancelledPacket < 0 ? CAN + CAN : C);
    // Nothing follows the cancelled packet, and the radar that cancelled is not sent CANs back.
    QCOMPARE(packets.size(), cancelledPacket + 1);
    QCOMPARE(ends->count(), 0);
    QCOMPARE(failures->count(), 1);
    QCOMPARE(lastLine(), QStringLiteral("！！！升级失败：雷达取消了升级！！！"));
}

void tst_ymodem_sender::givesUpWhenTheRadarFallsSilent_data() {
    QTest::addColumn<int>("answeredPackets");
    QTest::addColumn<QList<QByteArray>>("queuedAfterwards");
    QTest::newRow("never asks for the file") << -1 << QList<QByteArray>{};
    // The radar may be taking the file: it is told to abort.
    QTest::newRow("silent after block 0") << 0 << QList<QByteArray>{CAN, CAN};
    QTest::newRow("silent after a data block") << 2 << QList<QByteArray>{CAN, CAN};
}

void tst_ymodem_sender::givesUpWhenTheRadarFallsSilent() {
    QFETCH(int, answeredPackets);
    QFETCH(QList<QByteArray>, queuedAfterwards);
    constexpr int kAnswerTimeoutMs = 300;
    startSender(writeFile(QStringLiteral("fw.bin"), fileBytes(5000)), kAnswerTimeoutMs);
    if (answeredPackets >= 0)
        rcvBuf.put('C');
    int eots = 0;
    for (int i = 0; i <= answeredPackets; ++i) {
        const std::optional<QByteArray> packet = nextPacket();
        QVERIFY(packet);
        for (const char byte : wellBehaved(*packet, eots))
            rcvBuf.put(byte);
    }
    QElapsedTimer silence;
    silence.start();
    QTRY_VERIFY_WITH_TIMEOUT(!owner->isRunning(), kTimeoutMs);
    QVERIFY(silence.elapsed() >= kAnswerTimeoutMs - 50); // not before the time-out
    QList<QByteArray> left;
    while (const std::optional<QByteArray> packet = sendBuf.tryGet())
        left << *packet;
    // The block that went unanswered is not sent any more.
    QCOMPARE(left, queuedAfterwards);
    QCoreApplication::processEvents();
    QCOMPARE(lastLine(), QStringLiteral("！！！升级失败：雷达无应答！！！"));
    QCOMPARE(failures->count(), 1);
    QCOMPARE(ends->count(), 0);
}

void tst_ymodem_sender::noEndWithoutTheFinalAcknowledgement() {
    const QString path = writeFile(QStringLiteral("fw.bin"), fileBytes(10));
    int eots = 0;
    run(path, [&](const QByteArray& packet) {
        return packet == Ymodem::finalHeaderPacket() ? CAN + CAN + CAN : wellBehaved(packet, eots);
    });
    QCOMPARE(ends->count(), 0);
    for (const QList<QVariant>& line : qAsConst(*lines))
        QVERIFY(!line.at(0).toString().contains(QStringLiteral("设备烧录程序中")));
}

void tst_ymodem_sender::reportsAMissingFile() {
    const QList<QByteArray> packets = run(directory->filePath(QStringLiteral("none.bin")),
                                          [](const QByteArray&) { return QByteArray(); });
    QVERIFY(packets.isEmpty());
    QCOMPARE(lines->count(), 1);
    QCOMPARE(lines->at(0).at(0).toString(), QStringLiteral("错误:文件不存在"));
    QCOMPARE(failures->count(), 1);
}

void tst_ymodem_sender::theThreadEndsWithTheTransfer() {
    // Nobody stops this sender: its owner ends the thread once the transfer has given up.
    startSender(directory->filePath(QStringLiteral("none.bin")));
    QTRY_VERIFY_WITH_TIMEOUT(!owner->isRunning(), kTimeoutMs);
    QCOMPARE(lines->count(), 1);
}

void tst_ymodem_sender::stopBeforeBlockZeroTellsTheRadarNothing() {
    startSender(writeFile(QStringLiteral("fw.bin"), fileBytes(5000)));
    rcvBuf.put('B'); // not the C it waits for
    owner->stop();
    QVERIFY(!owner->isRunning());
    QVERIFY(sendBuf.isEmpty());
}

void tst_ymodem_sender::stopAfterBlockZeroReplacesThePendingBlockWithTwoCans() {
    startSender(writeFile(QStringLiteral("fw.bin"), fileBytes(5000)));
    rcvBuf.put('C');
    QVERIFY(nextPacket()); // block 0
    rcvBuf.put(Ymodem::ACK);
    rcvBuf.put('C');
    QVERIFY(nextPacket()); // block 1
    rcvBuf.put(Ymodem::ACK);
    // Block 2 is queued but not yet forwarded when the radar is left.
    QTRY_VERIFY_WITH_TIMEOUT(!sendBuf.isEmpty(), kTimeoutMs);
    owner->stop();
    QVERIFY(!owner->isRunning());
    QList<QByteArray> left;
    while (const std::optional<QByteArray> packet = sendBuf.tryGet())
        left << *packet;
    QCOMPARE(left, (QList<QByteArray>{CAN, CAN}));
    QCoreApplication::processEvents();
    QCOMPARE(ends->count(), 0);
    QCOMPARE(failures->count(), 0); // a stop is told by whoever stopped the sender
}

QTEST_GUILESS_MAIN(tst_ymodem_sender)
#include "tst_ymodem_sender.moc"
