/*
 * Feeds byte streams to morvik_Protocol through a fake link and compares the frames it emits, its
 * health counters and the bytes it forwards in upgrade mode. Delivering a chunk calls on_ready
 * directly, so what the chunk causes can be checked right after it, except for input beyond one
 * pass, which needs the event loop. The streams are cut in different ways, since the result must
 * not depend on where a notification ends. Later tests follow the upgrade: an expected and sent
 * command, its answer, the announcement CCC, the forwarded control bytes and the return to frames.
 */
#include "crc16.h"
#include "fake_link.h"
#include "frame_maker.h"
#include "morvik_protocol.h"
#include "receive_buffer.h"

#include <QtTest>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Three small valid frames: a read of the report period (length 2), start output, restart.
const QByteArray kReadPeriod = hex("FF FF 5A A5 01 00 02 00 80 00 60 70");
// This frame and the restart below have 13 bytes: eight up to the end of the length field, three
// of code and payload, two of CRC. The tests that cut them at 5, 9, 10 or 12 bytes rely on these
// offsets.
const QByteArray kStartOutput = hex("FF FF 5A A5 01 00 03 00 01 88 01 87 C0");
const QByteArray kRestart = hex("FF FF 5A A5 03 00 03 00 02 88 EE 36 4C");

// The finest possible split, in which every field of a frame is spread over several notifications.
QList<QByteArray> eachByte(const QByteArray& bytes) {
    QList<QByteArray> chunks;
    for (const char byte : bytes)
        chunks.append(QByteArray(1, byte));
    return chunks;
}

// A recorded radar stream: valid frames of several codes and lengths mixed with noise, stray
// header bytes, frames with a wrong CRC, a wrong length field or a missing end.
struct MixedStream {
    QByteArray bytes;
    // The frames put into the stream unharmed, in stream order. The parser has to emit exactly
    // these and nothing else.
    QList<QByteArray> intactFrames;
};

class StreamGenerator {
public:
    // The whole stream follows from the seed, so a failing stream can be produced again.
    explicit StreamGenerator(quint32 seed)
        : random_(seed) {}

    MixedStream generate(int pieces) {
        MixedStream stream;
        for (int i = 0; i < pieces; ++i) {
            // Of nine equally likely outcomes three add an intact frame, two a cut-off one, and
            // noise, stray headers, a wrong CRC and a wrong length take one each. With 700 pieces
            // about 233 intact frames are to be expected.
            switch (random_.bounded(9)) {
            case 0:
            case 1:
            case 2: {
                const QByteArray frame = validFrame();
                stream.bytes.append(frame);
                // Only this branch records a frame as expected; the frames damaged below must not
                // come out.
                stream.intactFrames.append(frame);
                break;
            }
            case 3:
                stream.bytes.append(noise(1 + random_.bounded(40)));
                break;
            case 4: {
                // A stray header may stand directly before an intact frame. After a complete one
                // the frame's own FF FF is read as the address and its 5A A5 as the length 0xA55A,
                // or 42330, so the parser has to look for frames inside the bytes that a false
                // header claims.
                static const QByteArray kStrayHeaders[] = {hex("FF"), hex("FF FF"), hex("FF FF 5A"),
                                                           hex("FF FF 5A A5")};
                stream.bytes.append(kStrayHeaders[random_.bounded(4)]);
                break;
            }
            case 5:
                stream.bytes.append(withWrongCrc(validFrame()));
                break;
            case 6:
                stream.bytes.append(withWrongLength(validFrame()));
                break;
            default: {
                const QByteArray frame = validFrame();
                // Between one byte and all but the last are kept, so a cut-off frame is never
                // empty and never complete.
                stream.bytes.append(frame.left(1 + random_.bounded(frame.size() - 1)));
                break;
            }
            }
        }
        // Enough quiet bytes for the longest possible length field to run out before the end.
        stream.bytes.append(noise(10 + 0xFFFF + 100));
        return stream;
    }

private:
    // bounded excludes its upper limit: 255 gives values 0 to 254 and so no FF, while 256 allows
    // every byte.
    QByteArray randomBytes(int size, bool withFF) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random_.bounded(withFF ? 256 : 255));
        return bytes;
    }
    // Without FF the noise cannot hold a header, so it adds no frame start of its own to the
    // stream.
    QByteArray noise(int size) { return randomBytes(size, false); }

    QByteArray validFrame() {
        // A payload is fixedSize bytes followed by 0 to maxRows rows of rowSize bytes; maxRows 0
        // stands for a payload of fixed length. With 0x9200 and 32 rows that is 4 + 32 * 20 = 644
        // bytes, and 656 for the whole frame.
        struct Layout {
            quint16 code;
            int fixedSize;
            int rowSize;
            int maxRows;
        };
        static const Layout kLayouts[] = {
            {0x9200, 4, 20, 32}, {0x9300, 4, 12, 12}, {0x1080, 4, 0, 0},  {0x0000, 0, 1, 3},
            {0x0200, 0, 1, 3},   {0x8000, 2, 0, 0},   {0x3001, 18, 0, 0}, {0x0004, 56, 0, 0},
        };
        const Layout& layout = kLayouts[random_.bounded(int(std::size(kLayouts)))];
        const int rows = layout.maxRows ? random_.bounded(layout.maxRows + 1) : 0;
        // FF is allowed here, unlike in the noise, so the parser also meets header bytes within
        // the body of valid frames.
        const QByteArray payload = randomBytes(layout.fixedSize + rows * layout.rowSize, true);
        return makeFrame(quint16(random_.bounded(1 << 16)), layout.code, payload);
    }

    QByteArray withWrongCrc(QByteArray frame) {
        const int position = 8 + random_.bounded(frame.size() - 8); // code, payload or CRC
        // XOR with 1 to 255 changes the byte in every case. A CRC-16 detects any error confined to
        // a single byte, so the damaged frame can never pass as valid.
        frame[position] = char(frame[position] ^ (1 + random_.bounded(255)));
        return frame;
    }

    // Replaces only the length at offset 6 and leaves the rest of the frame, including its CRC, as
    // it was. The draw is repeated until it differs from the true length, because an equal value
    // would leave an intact frame that nobody expects.
    QByteArray withWrongLength(QByteArray frame) {
        const quint16 length = qFromLittleEndian<quint16>(frame.constData() + 6);
        quint16 wrong = length;
        while (wrong == length)
            wrong = quint16(random_.bounded(1 << 16));
        qToLittleEndian(wrong, frame.data() + 6);
        return frame;
    }

    QRandomGenerator random_;
};

QList<QByteArray> randomSplits(const QByteArray& bytes, quint32 seed) {
    QRandomGenerator random(seed);
    QList<QByteArray> chunks;
    for (int pos = 0; pos < bytes.size();) {
        // Chunks have 1 to 700 bytes. The last draw may reach past the end; mid then returns what
        // is left, and the loop ends.
        const int size = 1 + random.bounded(700);
        chunks.append(bytes.mid(pos, size));
        pos += size;
    }
    return chunks;
}

// A stream under construction that remembers where each intact frame ends in it.
struct NoisyStream {
    QByteArray bytes;
    QList<QByteArray> frames;
    // Runs parallel to frames: entry i is the offset just behind frame i, which is the number of
    // bytes that must have arrived before it can be emitted.
    QList<int> frameEnds;

    // Adds bytes from which no frame is expected. It returns the stream itself, so that a test row
    // can be written as one chain of calls.
    NoisyStream& junk(const QByteArray& junkBytes) {
        bytes.append(junkBytes);
        return *this;
    }
    NoisyStream& frame(const QByteArray& frameBytes) {
        bytes.append(frameBytes);
        frames.append(frameBytes);
        // Taken after the append, so it counts the junk as well: one stray FF followed by a
        // 13-byte frame gives 14.
        frameEnds.append(bytes.size());
        return *this;
    }
};

// Builds a report of 4 + 20 * rows payload bytes: the stream number, the row count written twice,
// and for each row its index, three zero bytes and four floats. The values differ from row to row,
// so swapped or lost rows would show.
QByteArray targetReport(quint16 streamNum, int rows) {
    QByteArray payload;
    appendLittleEndian(payload, streamNum);
    payload.append(char(rows)).append(char(rows));
    for (int row = 0; row < rows; ++row) {
        payload.append(char(row)).append(3, '\0');
        for (const float value : {0.5f * float(row), -0.25f, 1.0f + float(row), 7.5f})
            appendFloat(payload, value);
    }
    return makeFrame(1, 0x9200, payload);
}

// A header whose length field claims far more bytes than follow it.
QByteArray corruptedHeader(quint16 length) {
    // Twelve bytes that look like the start of a report. What follows in the stream is taken as
    // its body until the parser finds out otherwise.
    QByteArray header = hex("FF FF 5A A5 01 00");
    appendLittleEndian(header, length);
    return header + hex("92 00 07 00");
}

QByteArray drain(ThreadSafeQueue<char>& queue) {
    // Empties the queue, so a test that also checks the queue's size has to do that first.
    QByteArray bytes;
    while (const auto byte = queue.tryGet())
        bytes.append(*byte);
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(NoisyStream)

class TestReceiveParser : public QObject {
    Q_OBJECT

private:
    // Feeds chunks as separate notifications and returns every frame_get in order.
    static QList<QByteArray> receive(morvik_Protocol& protocol, const QList<QByteArray>& chunks) {
        // The link attaches itself to the protocol here and detaches in its destructor, so the
        // protocol is left without a link when this function returns, while its state can still be
        // examined.
        FakeLink link(protocol);
        QList<QByteArray> frames;
        const auto connection =
            connect(&protocol, &morvik_Protocol::frame_get,
                    [&frames](const QByteArray& frame) { frames.append(frame); });
        for (const QByteArray& chunk : chunks) {
            link.deliver(chunk);
            // A chunk beyond one pass is parsed on in passes from the event loop.
            while (link.bytesAvailable() > 0)
                QCoreApplication::processEvents();
        }
        // The lambda refers to the local list, and the protocol outlives this call. Left
        // connected, a later frame would be appended to a list that no longer exists.
        disconnect(connection);
        return frames;
    }

    static void compareFrames(const QList<QByteArray>& actual, const QList<QByteArray>& expected) {
        // The common part is compared before the sizes, so that a lost or extra frame in the
        // middle is reported at the place where the lists part and not just as a different count.
        // The message shows the first 16 bytes of each frame.
        const int common = int(qMin(actual.size(), expected.size()));
        for (int i = 0; i < common; ++i) {
            if (actual.at(i) != expected.at(i))
                QFAIL(
                    qPrintable(QStringLiteral("frame %1 differs: got %2, expected %3")
                                   .arg(i)
                                   .arg(QString::fromLatin1(actual.at(i).left(16).toHex(' ')),
                                        QString::fromLatin1(expected.at(i).left(16).toHex(' ')))));
        }
        // QCOMPARE and QFAIL return only from this helper. Callers that go on to use the lists
        // must ask currentTestFailed first.
        QCOMPARE(actual.size(), expected.size());
    }

private slots:
    void frames_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("expected");

        // The start frame with its last CRC byte changed from C0 to C1.
        const QByteArray badCrc = hex("FF FF 5A A5 01 00 03 00 01 88 01 87 C1");
        QTest::newRow("two frames in one notification")
            << QList<QByteArray>{kStartOutput + kRestart}
            << QList<QByteArray>{kStartOutput, kRestart};
        QTest::newRow("length 2, command code only")
            << QList<QByteArray>{kReadPeriod} << QList<QByteArray>{kReadPeriod};
        QTest::newRow("noise without FF is skipped")
            << QList<QByteArray>{hex("00 12 5A A5 7F FE") + kRestart}
            << QList<QByteArray>{kRestart};
        // The stream begins FF FF FF 5A A5. After the third FF breaks the pattern, the search has
        // to go on from the second byte; dropping all that was matched would lose the real header.
        QTest::newRow("stray FF right before a frame")
            << QList<QByteArray>{hex("FF") + kRestart} << QList<QByteArray>{kRestart};
        QTest::newRow("stray FF FF 5A right before a frame")
            << QList<QByteArray>{hex("FF FF 5A") + kRestart} << QList<QByteArray>{kRestart};
        QTest::newRow("wrong CRC, valid frame right after")
            << QList<QByteArray>{badCrc + kRestart} << QList<QByteArray>{kRestart};
        // The length counts the two code bytes, so 2 is the smallest possible value. Lengths 0 and
        // 1 must be rejected without swallowing the frame behind them.
        QTest::newRow("length 0 is no frame")
            << QList<QByteArray>{hex("FF FF 5A A5 01 00 00 00") + kRestart}
            << QList<QByteArray>{kRestart};
        QTest::newRow("length 1 is no frame")
            << QList<QByteArray>{hex("FF FF 5A A5 01 00 01 00 80") + kRestart}
            << QList<QByteArray>{kRestart};
        // The nine bytes end with the first code byte, and the length promises three. The next
        // frame's FF FF completes that body and its 5A A5 is taken as the CRC. When the check
        // fails, the bytes already used have to be searched again, or the second frame is lost.
        QTest::newRow("cut-off frame, valid frame right after")
            << QList<QByteArray>{kStartOutput.left(9) + kRestart} << QList<QByteArray>{kRestart};
        // The length bytes 00 01 mean 256, so both frames lie inside the claimed body. The 300
        // zeros let the body and its CRC arrive in full, and even then the two frames must come
        // out once each.
        QTest::newRow("corrupted length keeps the frames it covers")
            << QList<QByteArray>{hex("FF FF 5A A5 01 00 00 01") + kStartOutput + kRestart,
                                 QByteArray(300, '\0')}
            << QList<QByteArray>{kStartOutput, kRestart};
        // The cuts lie after FF FF and after the first code byte, so both the header search and
        // the body have to be carried over to the next notification.
        QTest::newRow("frame split inside the header and inside the body")
            << QList<QByteArray>{kRestart.left(2), kRestart.mid(2, 7), kRestart.mid(9)}
            << QList<QByteArray>{kRestart};
        // Only the last CRC byte is missing. Nothing may be emitted, however likely the frame
        // looks.
        QTest::newRow("incomplete frame waits for its end")
            << QList<QByteArray>{kRestart.left(12)} << QList<QByteArray>{};
    }

    void frames() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, expected);
        morvik_Protocol protocol;
        compareFrames(receive(protocol, chunks), expected);
        if (QTest::currentTestFailed())
            return;
        // frameToShow has to hold the frame emitted last and stays empty when there was none.
        QCOMPARE(protocol.frameToShow(), expected.isEmpty() ? QByteArray() : expected.last());
    }

    // However corrupted the bytes before it, an intact frame is emitted by the very notification
    // that brings its last byte.
    void framesBehindCorruptionAreFoundByTheirLastChunk_data() {
        QTest::addColumn<NoisyStream>("stream");

        NoisyStream longLength;
        // The ten reports total 2240 bytes, so the claimed 60000 never arrive. The frames can be
        // found only by looking inside a candidate that is still incomplete.
        longLength.junk(corruptedHeader(60000));
        for (int i = 0; i < 10; ++i)
            longLength.frame(targetReport(quint16(i), i % 4 * 8));
        QTest::newRow("corrupted length of 60000 before ten intact frames") << longLength;

        NoisyStream headers;
        // Every six bytes a new header starts, and the FF FF of the next one stands in its length
        // field, claiming 65535 bytes. The real frames have to be found behind hundreds of such
        // open candidates.
        headers.junk(hex("FF FF 5A A5 FF FF").repeated(400)).frame(kRestart);
        headers.junk(hex("FF FF 5A A5 FF FF").repeated(50)).frame(targetReport(1, 32));
        QTest::newRow("repeated header patterns") << headers;

        QTest::newRow("a stray FF before frames")
            << NoisyStream().junk(hex("FF")).frame(kRestart).junk(hex("FF")).frame(kStartOutput);

        // The inner report overwrites part of the outer one's body without changing its size, so
        // the outer length still fits but its CRC no longer does. The inner frame is complete well
        // before the outer one ends and must not wait for that.
        QByteArray outer = targetReport(2, 6);
        const QByteArray inner = targetReport(3, 1);
        outer.replace(20, inner.size(), inner);
        NoisyStream nested;
        nested.junk(outer.left(20)).frame(inner).junk(outer.mid(20 + inner.size()));
        nested.frame(kReadPeriod);
        QTest::newRow("a frame inside a corrupted frame's body") << nested;

        QByteArray longPayload(60000, Qt::Uninitialized);
        QRandomGenerator random(7);
        for (char& byte : longPayload)
            byte = char(random.bounded(255)); // no FF: nothing inside may pose as a frame
        // The counterpart to the false lengths: this one is true, with 60002 bytes of code and
        // payload, and the parser must not give up on it while the chunks come in.
        QTest::newRow("an intact frame of 60000 bytes")
            << NoisyStream().frame(makeFrame(1, 0x0004, longPayload)).frame(kRestart);
    }

    void framesBehindCorruptionAreFoundByTheirLastChunk() {
        QFETCH(NoisyStream, stream);
        // Three seeds cut the same stream at different places, so frame ends fall both inside
        // chunks and near their edges.
        for (const quint32 seed : {1U, 2U, 3U}) {
            const QList<QByteArray> chunks = randomSplits(stream.bytes, seed);
            morvik_Protocol protocol;
            FakeLink link(protocol);
            QList<QByteArray> frames;
            QList<int> deliveredAtEmission;
            int delivered = 0;
            connect(&protocol, &morvik_Protocol::frame_get, [&](const QByteArray& frame) {
                frames.append(frame);
                deliveredAtEmission.append(delivered);
            });
            QList<int> chunkEnds;
            for (const QByteArray& chunk : chunks) {
                // Counted before the delivery, because the frames are emitted during deliver and
                // the lambda above notes this number for each of them.
                delivered += chunk.size();
                chunkEnds.append(delivered);
                link.deliver(chunk);
            }
            compareFrames(frames, stream.frames);
            if (QTest::currentTestFailed())
                return;
            for (int i = 0; i < frames.size(); ++i) {
                // The first chunk end that is not below the frame's end belongs to the chunk that
                // brought its last byte. With chunk ends 300 and 650, a frame ending at 300 is due
                // at 300 and one ending at 301 at 650.
                const auto completing =
                    std::lower_bound(chunkEnds.cbegin(), chunkEnds.cend(), stream.frameEnds.at(i));
                QCOMPARE(deliveredAtEmission.at(i), *completing);
            }
        }
    }

    void frameDeliveredBytewiseIsEmittedAtItsLastByte() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        QSignalSpy spy(&protocol, &morvik_Protocol::frame_get);
        for (int i = 0; i < kStartOutput.size(); ++i) {
            // Checked before every byte, the last one included, so a frame emitted one byte early
            // would fail here.
            QCOMPARE(spy.count(), 0);
            link.deliver(kStartOutput.mid(i, 1));
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toByteArray(), kStartOutput);
    }

    void notificationWithoutBytesLeavesForwardedBytesAlone() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        protocol.setUpgradeFlag(true);
        // The first three bytes are the announcement; only the 06 after them is queued. An empty
        // notification must neither clear the queue nor end the forwarding, which the 15 delivered
        // last shows.
        link.deliver("CCC\x06");
        protocol.on_ready(); // nothing to read
        QCOMPARE(protocol.upgradeQueues().controlBytes.size(), 1);
        link.deliver("\x15");
        QCOMPARE(drain(protocol.upgradeQueues().controlBytes), hex("06 15"));
    }

    void resetDropsTheFrameBeingAssembled() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        QSignalSpy spy(&protocol, &morvik_Protocol::frame_get);
        link.deliver(kStartOutput.left(10));
        protocol.reset_all();
        // After the reset the rest of the first frame is mere noise. Had its first ten bytes been
        // kept, these three would complete it and two frames would be counted.
        link.deliver(kStartOutput.mid(10) + kRestart);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toByteArray(), kRestart);
    }

    // The counts do not depend on how the stream is cut into notifications.
    void streamHealth_data() {
        // A resync stands for a run of skipped bytes before a frame, whatever its length: six
        // bytes of noise count as one, just like a single FF. A candidate with a wrong CRC raises
        // both counters once.
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<quint64>("crcFailures");
        QTest::addColumn<quint64>("resyncs");

        const QByteArray badCrc = hex("FF FF 5A A5 01 00 03 00 01 88 01 87 C1");
        QTest::newRow("clean") << kStartOutput + kRestart + kReadPeriod << quint64(0) << quint64(0);
        QTest::newRow("one wrong CRC between frames")
            << kStartOutput + badCrc + kRestart << quint64(1) << quint64(1);
        QTest::newRow("garbage before two frames")
            << hex("00 12 5A A5 7F FE") + kRestart + hex("FF") + kStartOutput << quint64(0)
            << quint64(2);
        // The ten bytes left of the first frame contain no header, so there is no candidate to
        // fail its CRC and only the skip is counted.
        QTest::newRow("stream joined in the middle of a frame")
            << kRestart.mid(3) + kStartOutput << quint64(0) << quint64(1);
        // The damaged header counts once in each column although two frames lie inside its claimed
        // body. The 300 zeros at the end, which no frame follows, add no further resync.
        QTest::newRow("damaged length before the frames it covers")
            << hex("FF FF 5A A5 01 00 00 01") + kStartOutput + kRestart + QByteArray(300, '\0')
            << quint64(1) << quint64(1);
        // The cut frame takes its length from the next one's bytes FF 5A, which is 0x5AFF or
        // 23295, so its claimed end never comes. It still counts as one CRC failure once the frame
        // inside it has been found.
        QTest::newRow("frame cut off by the next")
            << kRestart.left(5) + kStartOutput << quint64(1) << quint64(1);
        // The payload contains a header with a length of 255, but the frame around it is intact.
        // What lies inside a valid frame must not touch the counters.
        QTest::newRow("header pattern inside a frame's body")
            << makeFrame(1, 0x0004, hex("FF FF 5A A5 01 00 FF 00 11 22")) + kRestart << quint64(0)
            << quint64(0);
    }

    void streamHealth() {
        QFETCH(QByteArray, stream);
        QFETCH(quint64, crcFailures);
        QFETCH(quint64, resyncs);
        // The same stream goes in once as a whole and once byte by byte, each time into a fresh
        // protocol so that the counters start from zero.
        for (const QList<QByteArray>& chunks : {QList<QByteArray>{stream}, eachByte(stream)}) {
            morvik_Protocol protocol;
            receive(protocol, chunks);
            QCOMPARE(protocol.streamHealth().crcFailures, crcFailures);
            QCOMPARE(protocol.streamHealth().resyncs, resyncs);
        }
    }

    void clearingKeepsTheCountsAndSkipsNothing() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        // The two bytes of noise account for the single resync expected below. The six bytes at
        // the end start a frame that is never finished.
        link.deliver(hex("00 01") + kStartOutput + kRestart.left(6));
        protocol.setUpgradeFlag(true);
        protocol.setUpgradeFlag(false); // forgets the part of a frame
        link.deliver(kRestart);
        // The forgotten part must be counted neither as skipped bytes nor as a failed frame, and
        // the resync from before the mode change must survive it.
        QCOMPARE(protocol.streamHealth().resyncs, quint64(1));
        QCOMPARE(protocol.streamHealth().crcFailures, quint64(0));
    }

    void mixedStream_data() {
        // 1 stands for single bytes, 0 for random splits and -1 for the whole stream at once; the
        // test selects the chunks by this number.
        QTest::addColumn<int>("chunking");
        QTest::newRow("one byte per notification") << 1;
        QTest::newRow("random splits") << 0;
        QTest::newRow("all at once") << -1;
    }

    void mixedStream() {
        QFETCH(int, chunking);
        const MixedStream stream = StreamGenerator(20240506).generate(700);
        // Guards the test itself: a changed generator that hardly produced any intact frames would
        // otherwise let the comparison pass while proving little.
        QVERIFY(stream.intactFrames.size() >= 200);

        QList<QByteArray> chunks;
        if (chunking == 1)
            chunks = eachByte(stream.bytes);
        else if (chunking == 0)
            chunks = randomSplits(stream.bytes, 99);
        else
            chunks = {stream.bytes};

        morvik_Protocol protocol;
        compareFrames(receive(protocol, chunks), stream.intactFrames);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(protocol.frameToShow(), stream.intactFrames.last());
    }

    // A flood buffered at once is parsed 16 KiB per pass, with the event loop running between
    // the passes, and every frame comes out whole and in order.
    void aLargeInputIsParsedInBoundedPasses() {
        // Has to equal the parser's limit for one pass, since the amounts left over below are
        // computed from it.
        constexpr qint64 pass = 16 * 1024;
        QByteArray bytes;
        QList<QByteArray> sent;
        for (quint32 number = 0; bytes.size() < 1024 * 1024; ++number) {
            QByteArray payload;
            // The running number makes each frame unique, so a lost, repeated or swapped one is
            // noticed. The padding of 0 to 299 bytes varies the frame size, so that the ends of
            // the passes fall at different places within frames.
            appendLittleEndian(payload, number);
            sent.append(makeFrame(1, 0x1080, payload + QByteArray(int(number % 300), 'x')));
            bytes.append(sent.last());
        }
        morvik_Protocol protocol;
        ReceiveBuffer buffer;
        protocol.setLink(&buffer);
        connect(&buffer, &ReceiveBuffer::readyRead, &protocol, &morvik_Protocol::on_ready);
        QList<QByteArray> frames;
        connect(&protocol, &morvik_Protocol::frame_get,
                [&frames](const QByteArray& frame) { frames.append(frame); });
        QSignalSpy taken(&buffer, &ReceiveBuffer::taken);

        // The append notifies the parser directly, so the first pass has already run when it
        // returns and exactly one pass is missing from the buffer.
        buffer.append(bytes);
        QCOMPARE(buffer.bytesAvailable(), bytes.size() - pass);
        qint64 leftAtTheNextEvent = -1;
        // This call is queued after the parser has asked for its next pass, so it runs behind the
        // second pass. Exactly two passes must be gone by then; fewer bytes left would mean that
        // the parser went on without returning to the event loop.
        QMetaObject::invokeMethod(
            &buffer, [&] { leftAtTheNextEvent = buffer.bytesAvailable(); }, Qt::QueuedConnection);
        // Runs the event loop until the number of frames is reached or the time limit of the macro
        // expires.
        QTRY_COMPARE(frames.size(), sent.size());
        QCOMPARE(leftAtTheNextEvent, bytes.size() - 2 * pass);
        compareFrames(frames, sent);
        qint64 takenBytes = 0;
        for (const QList<QVariant>& taking : qAsConst(taken)) {
            QVERIFY(taking.at(0).toLongLong() <= pass);
            takenBytes += taking.at(0).toLongLong();
        }
        // The sizes of all passes add up to the input, so no byte was taken twice or left behind.
        QCOMPARE(takenBytes, qint64(bytes.size()));
    }

    void upgradeFilter_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        // The queue is not drained between the chunks, so these numbers are running totals: 0, 2,
        // 3 means that two bytes came with the second chunk and one with the third.
        QTest::addColumn<QList<int>>("queuedAfterEach");
        QTest::addColumn<QByteArray>("forwarded");
        QTest::addColumn<bool>("announced");

        // A receiver may ask for the image right behind its announcement, and not again for
        // ten seconds.
        QTest::newRow("CCC then ACK in one notification: ACK forwarded at once")
            << QList<QByteArray>{"CCC\x06", "\x15"} << QList<int>{1, 2} << hex("06 15") << true;
        // The three C are counted across notifications, and the announcement itself is never
        // forwarded.
        QTest::newRow("announcement spread over notifications")
            << QList<QByteArray>{"C", "C", "C", "\x06"} << QList<int>{0, 0, 0, 1} << hex("06")
            << true;
        // The radar's last ACK may come with a frame right behind it.
        QTest::newRow("bytes outside the set are dropped, the queue kept")
            << QList<QByteArray>{"CCC", "\x06\x41\x15", "C"} << QList<int>{0, 2, 3}
            << hex("06 15 43") << true;
        QTest::newRow("every control byte is forwarded")
            << QList<QByteArray>{"CCC", hex("01 02 04 06 15 18 43")} << QList<int>{0, 7}
            << hex("01 02 04 06 15 18 43") << true;
        // The x ends the first run after two C. The three C behind it in the same chunk form the
        // announcement, so the next 06 is forwarded.
        QTest::newRow("mismatch restarts the count, the rest of the notification counts")
            << QList<QByteArray>{"CCxCCC", "\x06", "\x15"} << QList<int>{0, 1, 2} << hex("06 15")
            << true;
        // A frame that came before the announcement is dropped whole, so that the prompts
        // after it reach the sender at once.
        QTest::newRow("an answer before the announcement is dropped with its notification")
            << QList<QByteArray>{kRestart + kStartOutput, "CCC", "C"} << QList<int>{0, 0, 1}
            << hex("43") << true;
        QTest::newRow("no announcement, nothing forwarded")
            << QList<QByteArray>{hex("06 06"), "CC"} << QList<int>{0, 0} << QByteArray() << false;
    }

    void upgradeFilter() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<int>, queuedAfterEach);
        QFETCH(QByteArray, forwarded);
        QFETCH(bool, announced);

        morvik_Protocol protocol;
        FakeLink link(protocol);
        QSignalSpy frames(&protocol, &morvik_Protocol::frame_get);
        protocol.setUpgradeFlag(true);
        for (int i = 0; i < chunks.size(); ++i) {
            link.deliver(chunks.at(i));
            // Checked after each chunk and not only at the end, because a byte held back until the
            // next notification would give the same final content.
            QCOMPARE(protocol.upgradeQueues().controlBytes.size(), queuedAfterEach.at(i));
        }
        QCOMPARE(drain(protocol.upgradeQueues().controlBytes), forwarded);
        QCOMPARE(protocol.upgradeEndPending(), announced);
        QCOMPARE(frames.count(), 0);
    }

    void framesAreNotParsedInUpgradeMode() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        QSignalSpy frames(&protocol, &morvik_Protocol::frame_get);
        protocol.setUpgradeFlag(true);
        // Twenty whole frames without an announcement: none of them may reach frame_get while the
        // mode is on.
        for (int i = 0; i < 20; ++i)
            link.deliver(kStartOutput);
        QCOMPARE(frames.count(), 0);
    }

    void framesAfterTheAnnouncementAreEmittedWhenUpgradeModeEnds() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        QSignalSpy frames(&protocol, &morvik_Protocol::frame_get);
        protocol.setUpgradeFlag(true);
        // A frame before the announcement is not kept; the radar restarting with its new firmware
        // announces itself before the sender has seen its last ACK.
        link.deliver(kRestart + "CCC" + "\x06" + kStartOutput);
        QVERIFY(protocol.upgradeEndPending());
        QCOMPARE(frames.count(), 0);
        // Leaving the mode parses what was kept after the announcement and emits it within this
        // call. The restart frame from before the announcement must not turn up, hence a count of
        // one.
        protocol.setUpgradeFlag(false);
        QCOMPARE(frames.count(), 1);
        QCOMPARE(frames.at(0).at(0).toByteArray(), kStartOutput);
        link.deliver(kReadPeriod);
        QCOMPARE(frames.count(), 2);
        QCOMPARE(frames.at(1).at(0).toByteArray(), kReadPeriod);
        QVERIFY(protocol.upgradeEndPending()); // only the end of the upgrade clears it
        // Switching off again, or a later upgrade, repeats nothing.
        protocol.setUpgradeFlag(false);
        protocol.setUpgradeFlag(true);
        protocol.setUpgradeFlag(false);
        QCOMPARE(frames.count(), 2);

        // An upgrade wound up as failed hands nothing on.
        protocol.setUpgradeFlag(true);
        link.deliver("CCC" + kStartOutput);
        // Has to come before the mode is switched off, since it discards the frame kept after the
        // announcement, which the next call would otherwise emit.
        protocol.forgetUpgradeEnd();
        protocol.setUpgradeFlag(false);
        QCOMPARE(frames.count(), 2);
    }

    void theAnswerToTheUpgradeCommandSwitchesUpgradeModeOn_data() {
        // An answer with code 0x0000 accepts the upgrade command and one with 0x0200 refuses it.
        // The heartbeat is an unrelated report that may arrive in between.
        const QByteArray success = makeFrame(1, 0x0000, {});
        const QByteArray failure = makeFrame(1, 0x0200, {});
        const QByteArray heartbeat = makeFrame(1, 0x1080, hex("01 00 00 00"));
        QTest::addColumn<bool>("expected"); // the upgrade is wanted
        QTest::addColumn<bool>("sent");     // the upgrade command has gone out
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("framesEmitted");
        QTest::addColumn<bool>("upgradeMode");
        QTest::addColumn<QByteArray>("forwarded");
        // The first three C behind the answer are the announcement and the fourth is already a
        // request, so exactly one 43 is forwarded. The switch must take effect in the middle of a
        // notification.
        QTest::newRow("answer, announcement and request in one notification")
            << true << true << QList<QByteArray>{success + "CCCC"} << 1 << true << hex("43");
        QTest::newRow("answer split, announcement in pieces")
            << true << true << QList<QByteArray>{success.left(5), success.mid(5) + "C", "CC", "C"}
            << 1 << true << hex("43");
        QTest::newRow("a report before the answer is no answer")
            << true << true << QList<QByteArray>{heartbeat + success + "CCC\x06"} << 2 << true
            << hex("06");
        // The refusal ends the wait: the later success frame is emitted like any other and must
        // not switch the mode on.
        QTest::newRow("a refusal leaves the frames parsed")
            << true << true << QList<QByteArray>{failure + "CCCC" + success} << 2 << false
            << QByteArray();
        QTest::newRow("no upgrade wanted")
            << false << true << QList<QByteArray>{success + "CCCC" + success} << 2 << false
            << QByteArray();
        // The answer to the stop of output, which goes out first, is not the one.
        QTest::newRow("upgrade command not sent yet")
            << true << false << QList<QByteArray>{success + "CCCC" + success} << 2 << false
            << QByteArray();
    }

    void theAnswerToTheUpgradeCommandSwitchesUpgradeModeOn() {
        QFETCH(bool, expected);
        QFETCH(bool, sent);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, framesEmitted);
        QFETCH(bool, upgradeMode);
        QFETCH(QByteArray, forwarded);
        morvik_Protocol protocol;
        FakeLink link(protocol);
        QSignalSpy frames(&protocol, &morvik_Protocol::frame_get);
        // Left in the queue on purpose. Entering upgrade mode has to remove it, or the sender
        // would take it for an answer of the new upgrade.
        protocol.upgradeQueues().controlBytes.put('\x06'); // from an earlier upgrade
        if (expected)
            protocol.expectUpgrade();
        if (sent)
            protocol.upgradeCommandSent();
        for (const QByteArray& chunk : chunks)
            link.deliver(chunk);
        QCOMPARE(frames.count(), framesEmitted);
        QCOMPARE(protocol.inUpgradeMode(), upgradeMode);
        QCOMPARE(protocol.upgradeEndPending(), upgradeMode);
        // Without the switch nothing touches the queue, so the old 06 is still the only byte in
        // it.
        QCOMPARE(drain(protocol.upgradeQueues().controlBytes), upgradeMode ? forwarded : hex("06"));
    }

    void leavingUpgradeModeEndsTheWaitForTheAnswer() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        QSignalSpy frames(&protocol, &morvik_Protocol::frame_get);
        protocol.expectUpgrade();
        protocol.upgradeCommandSent();
        protocol.setUpgradeFlag(false); // the engineer gave the upgrade up
        protocol.upgradeCommandSent();  // a command queued before that still leaves
        // With the wait still on, the success frame would start upgrade mode and hold back the
        // second frame. Both being emitted shows that the late upgradeCommandSent did not arm it
        // again.
        link.deliver(makeFrame(1, 0x0000, {}) + "CCC" + kStartOutput);
        QVERIFY(!protocol.inUpgradeMode());
        QCOMPARE(frames.count(), 2);
    }

    void upgradeAfterAReportedEndWaitsForANewAnnouncement() {
        morvik_Protocol protocol;
        FakeLink link(protocol);
        protocol.setUpgradeFlag(true);
        link.deliver("CCC");
        // Also forgets that the announcement was seen, while upgrade mode itself stays on. The 06
        // that follows is therefore dropped, and forwarding starts only after another CCC.
        protocol.forgetUpgradeEnd(); // the end of the upgrade has been reported
        link.deliver("\x06");
        QVERIFY(protocol.upgradeQueues().controlBytes.isEmpty());
        link.deliver("CCC\x15");
        QVERIFY(protocol.upgradeEndPending());
        link.deliver("\x06");
        QCOMPARE(drain(protocol.upgradeQueues().controlBytes), hex("15 06"));
    }
};

// The application object made by this macro supplies the event loop that the passes over large
// inputs and the queued call depend on.
QTEST_GUILESS_MAIN(TestReceiveParser)
#include "tst_receive_parser.moc"
