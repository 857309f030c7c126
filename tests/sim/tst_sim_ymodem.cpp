/*
 * Plays the sender's side of a YMODEM transfer against the receiver and compares each reply byte
 * for byte. A normal session goes from start() through the header block, data blocks numbered from
 * 1, two EOTs and an empty header block that ends the batch. Time is passed in as a number, so
 * timeouts are tested by calling poll() with later values instead of waiting. The remaining tests
 * disturb this sequence with damaged, repeated, split or missing blocks and with cancellation from
 * either side.
 */
#include "sim_test_support.h"
#include "ymodem_receiver.h"

#include <QtTest>

using namespace sim;
using simtest::ymodemBlock;
using simtest::ymodemHeader;

namespace {

const QByteArray ACK("\x06");
const QByteArray NAK("\x15");
const QByteArray EOT("\x04");
// Two literals, because "\x06C" would be read as the single hex escape 0x6C.
const QByteArray ACK_C("\x06"
                       "C");
const QByteArray CAN2("\x18\x18");
// A header block without a file name: number 0, the 128-byte block type 0x01, padded with zeros.
const QByteArray kEndOfBatch = ymodemBlock(0, {}, 0x01, '\0');

// Since i * 31 repeats in its low byte every 256 bytes, the higher bits of i are mixed in: byte 0
// is 0 and byte 256 is 1. Swapped or repeated blocks therefore show. A shorter file is a prefix of
// a longer one, which the tests use to build single blocks.
QByteArray fileOf(int size) {
    QByteArray file;
    for (int i = 0; i < size; ++i)
        file.append(char((i * 31) ^ (i >> 8)));
    return file;
}

// A receiver that has accepted block 0 of a 3000-byte file.
struct Receiving {
    YmodemReceiver receiver;
    Receiving() {
        receiver.start(0);
        receiver.receive(ymodemHeader("fw.bin", 3000), 0);
    }
};

} // namespace

class TestSimYmodem : public QObject {
    Q_OBJECT

private slots:
    void receivesAFile_data();
    void receivesAFile();
    void refusesBadBlocks_data();
    void refusesBadBlocks();
    void acknowledgesARepeatedBlockOnce();
    void assemblesABlockArrivingInPieces();
    void purgesABlockThatStopsHalfway();
    void promptsUntilTheSenderStarts();
    void endsWhenTheSenderCancelsOrSendsASecondFile();
    void cancelsOnceTheGivenShareHasArrived();
};

void TestSimYmodem::receivesAFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("shortTail"); // the sender switches to 128-byte blocks at the end

    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one byte") << 1 << false;
    QTest::newRow("one whole block") << 1024 << false;
    QTest::newRow("3000 bytes") << 3000 << false;
    QTest::newRow("3000 bytes, short tail") << 3000 << true;
}

void TestSimYmodem::receivesAFile() {
    QFETCH(int, size);
    QFETCH(bool, shortTail);
    const QByteArray file = fileOf(size);

    YmodemReceiver receiver;
    // The receiver speaks first: C asks the sender to use CRC blocks.
    QCOMPARE(receiver.start(0), QByteArray("CCC"));
    QCOMPARE(receiver.receive(ymodemHeader("image.bin", size), 10), ACK_C);
    quint8 sequence = 1;
    // For 3000 bytes with a short tail, two blocks of 1024 leave 952 bytes, sent as eight blocks
    // of 128. The offset then passes the size, and an empty file sends no data block at all.
    for (int offset = 0; offset < size; ++sequence) {
        const int remaining = size - offset;
        const int block = shortTail && remaining < 1024 ? 128 : 1024;
        QCOMPARE(
            receiver.receive(
                ymodemBlock(sequence, file.mid(offset, block), block == 128 ? 0x01 : 0x02), 20),
            ACK);
        offset += block;
    }
    // The first EOT is refused and only its repetition accepted, so a stray byte cannot end the
    // file. The session still runs until the empty header block arrives.
    QCOMPARE(receiver.receive(EOT, 30), NAK);
    QCOMPARE(receiver.receive(EOT, 40), ACK_C);
    QCOMPARE(receiver.status(), YmodemReceiver::Status::Running);
    QCOMPARE(receiver.receive(kEndOfBatch, 50), ACK);

    QCOMPARE(receiver.status(), YmodemReceiver::Status::Completed);
    QCOMPARE(receiver.fileName(), QStringLiteral("image.bin"));
    // The last block is padded, so the image must be cut to the size given in the header: 3072
    // bytes received, 3000 kept.
    QCOMPARE(receiver.image(), file);
    QCOMPARE(receiver.poll(100000), QByteArray());
}

void TestSimYmodem::refusesBadBlocks_data() {
    const QByteArray good = ymodemBlock(1, fileOf(1024));
    QByteArray badCrc = good;
    // Each variant breaks one thing only: a CRC bit, a data bit under the old CRC, or the
    // complement, which is 0xFE for block 1.
    badCrc[badCrc.size() - 1] = char(badCrc.back() ^ 0x01);
    QByteArray badData = good;
    badData[500] = char(badData[500] ^ 0x80);
    QByteArray badComplement = good;
    badComplement[2] = char(0xFF);

    QTest::addColumn<QByteArray>("bad");
    QTest::newRow("CRC") << badCrc;
    QTest::newRow("data") << badData;
    QTest::newRow("complement") << badComplement;
    QTest::newRow("block 2 before block 1") << ymodemBlock(2, fileOf(1024));
}

void TestSimYmodem::refusesBadBlocks() {
    QFETCH(QByteArray, bad);
    Receiving session;
    QCOMPARE(session.receiver.receive(bad, 10), NAK);
    // The good block is accepted after the refusal, and the final image shows that nothing of the
    // bad one was kept.
    QCOMPARE(session.receiver.receive(ymodemBlock(1, fileOf(1024)), 20), ACK);
    QCOMPARE(session.receiver.receive(EOT, 30), NAK);
    QCOMPARE(session.receiver.receive(EOT, 30), ACK_C);
    QCOMPARE(session.receiver.receive(kEndOfBatch, 30), ACK);
    QCOMPARE(session.receiver.image(), fileOf(1024));
}

void TestSimYmodem::acknowledgesARepeatedBlockOnce() {
    int offered = 0;
    // The callback is asked once per new data block. Block 1 makes the counter 1 and is accepted;
    // its repeat is acknowledged without asking, since a count of 2 would refuse it. Block 2 is
    // then refused at 2 and accepted at 3.
    YmodemReceiver receiver([&offered] { return ++offered == 2; }); // refuses the 2nd good block
    receiver.start(0);
    QCOMPARE(receiver.receive(ymodemHeader("fw.bin", 2048), 0), ACK_C);
    QCOMPARE(receiver.receive(ymodemHeader("fw.bin", 2048), 0), ACK_C); // our ACK got lost
    QCOMPARE(receiver.receive(ymodemBlock(1, fileOf(1024)), 0), ACK);
    QCOMPARE(receiver.receive(ymodemBlock(1, fileOf(1024)), 0), ACK);
    QCOMPARE(receiver.receive(ymodemBlock(2, fileOf(2048).mid(1024)), 0), NAK);
    QCOMPARE(receiver.receive(ymodemBlock(2, fileOf(2048).mid(1024)), 0), ACK);
    // All closing bytes arrive in one call and must be worked through one after another.
    receiver.receive(EOT + EOT + kEndOfBatch, 0);
    QCOMPARE(receiver.status(), YmodemReceiver::Status::Completed);
    QCOMPARE(receiver.image(), fileOf(2048));
}

void TestSimYmodem::assemblesABlockArrivingInPieces() {
    Receiving session;
    const QByteArray block = ymodemBlock(1, fileOf(1024));
    // Nothing may be answered before the block is complete, as an early reply would confuse the
    // sender.
    for (int i = 0; i < block.size() - 1; ++i)
        QCOMPARE(session.receiver.receive(block.mid(i, 1), i), QByteArray());
    QCOMPARE(session.receiver.receive(block.right(1), block.size()), ACK);
}

void TestSimYmodem::purgesABlockThatStopsHalfway() {
    Receiving session;
    const QByteArray block = ymodemBlock(1, fileOf(1024));
    // Silence is measured from the last bytes received: they came at 5000, so 5999 is too early
    // and 6000 brings the NAK. The 600 bytes must be discarded, or the resent block would be
    // appended to them.
    QCOMPARE(session.receiver.receive(block.left(600), 5000), QByteArray());
    QCOMPARE(session.receiver.poll(5999), QByteArray());
    QCOMPARE(session.receiver.poll(6000), NAK);
    QCOMPARE(session.receiver.receive(block, 6100), ACK);
}

void TestSimYmodem::promptsUntilTheSenderStarts() {
    YmodemReceiver waiting;
    waiting.start(0);
    QCOMPARE(waiting.poll(999), QByteArray());
    QCOMPARE(waiting.poll(1000), QByteArray("C"));
    QCOMPARE(waiting.poll(1999), QByteArray());
    QCOMPARE(waiting.poll(2000), QByteArray("C"));
    QByteArray prompts;
    for (qint64 now = 3000; now <= 200000; now += 1000)
        prompts += waiting.poll(now);
    // Two prompts were already taken at 1000 and 2000, so that many fewer remain before the
    // receiver gives up with CAN CAN. Later polls add nothing.
    QCOMPARE(prompts, QByteArray(YmodemReceiver::kMaxHeaderPrompts - 2, 'C') + CAN2);
    QCOMPARE(waiting.status(), YmodemReceiver::Status::Cancelled);

    Receiving stalled;
    QCOMPARE(stalled.receiver.poll(YmodemReceiver::kStallPromptMs - 1), QByteArray());
    // Once the header is in, a stall is answered with NAK, not with C.
    QCOMPARE(stalled.receiver.poll(YmodemReceiver::kStallPromptMs), NAK);
}

void TestSimYmodem::endsWhenTheSenderCancelsOrSendsASecondFile() {
    Receiving cancelled;
    // A cancel from the sender ends the session without a reply.
    QCOMPARE(cancelled.receiver.receive(CAN2, 10), QByteArray());
    QCOMPARE(cancelled.receiver.status(), YmodemReceiver::Status::Cancelled);

    Receiving twoFiles;
    QCOMPARE(twoFiles.receiver.receive(EOT + EOT, 10), NAK + ACK_C);
    // After the first file only an empty header block is accepted; one with a name announces a
    // second file and is cancelled.
    QCOMPARE(twoFiles.receiver.receive(ymodemHeader("second.bin", 5), 20), CAN2);
    QCOMPARE(twoFiles.receiver.status(), YmodemReceiver::Status::Cancelled);
}

void TestSimYmodem::cancelsOnceTheGivenShareHasArrived() {
    // Half of 3000 bytes is reached with the second block: it is answered CAN CAN, not ACK.
    YmodemReceiver receiver({}, 0.5);
    receiver.start(0);
    receiver.receive(ymodemHeader("fw.bin", 3000), 0);
    const QByteArray file = fileOf(3000);
    // 1024 of 3000 bytes is about 34 percent, below the half; the second block brings it to 68.
    QCOMPARE(receiver.receive(ymodemBlock(1, file.left(1024)), 10), ACK);
    QCOMPARE(receiver.status(), YmodemReceiver::Status::Running);
    QCOMPARE(receiver.receive(ymodemBlock(2, file.mid(1024, 1024)), 20), CAN2);
    QCOMPARE(receiver.status(), YmodemReceiver::Status::Cancelled);
    // After cancelling, further blocks get no answer.
    QCOMPARE(receiver.receive(ymodemBlock(3, file.mid(2048)), 30), QByteArray());
}

QTEST_GUILESS_MAIN(TestSimYmodem)
#include "tst_sim_ymodem.moc"
