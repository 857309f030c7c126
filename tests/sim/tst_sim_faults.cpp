/*
 * Runs the fault injector at three settings: defaults, where no fault may occur, probabilities of
 * 1.0, where each call must produce one, and a fraction in between. Each injector gets a fixed
 * seed, and the last test depends on equal seeds giving equal decisions. The loops repeat the
 * calls because one draw would prove little about a probability.
 */
#include "fault_injector.h"

#include <QtTest>

using namespace sim;

class TestSimFaults : public QObject {
    Q_OBJECT

private slots:
    void offByDefault();
    void certainFaultsAlwaysHit();
    void fractionsAreRoughlyKeptAndSeedRepeats();
};

void TestSimFaults::offByDefault() {
    FaultInjector faults(FaultSettings{}, 1);
    // The length is given because the frame contains zero bytes; without it the array would end
    // after the first five.
    const QByteArray frame("\xFF\xFF\x5A\xA5\x01\x00\x02\x00\x80\x00\x60\x70", 12);
    for (int i = 0; i < 100; ++i) {
        QVERIFY(!faults.dropReply());
        QVERIFY(!faults.rejectBlock());
        QCOMPARE(faults.corrupt(frame), frame);
        QCOMPARE(faults.noise(), QByteArray());
    }
}

void TestSimFaults::certainFaultsAlwaysHit() {
    FaultSettings settings;
    settings.dropReplies = settings.corruptFrames = settings.noise = settings.nakBlocks = 1.0;
    FaultInjector faults(settings, 2);
    const QByteArray frame("\xFF\xFF\x5A\xA5\x01\x00\x02\x00\x80\x00\x60\x70", 12);
    for (int i = 0; i < 100; ++i) {
        QVERIFY(faults.dropReply());
        QVERIFY(faults.rejectBlock());
        const QByteArray corrupted = faults.corrupt(frame);
        QCOMPARE(corrupted.size(), frame.size());
        int changed = 0;
        for (int k = 0; k < frame.size(); ++k)
            changed += corrupted[k] != frame[k];
        // Corruption alters exactly one byte and keeps the length.
        QCOMPARE(changed, 1);
        const int noise = faults.noise().size();
        QVERIFY(noise >= 1 && noise <= 16);
    }
}

void TestSimFaults::fractionsAreRoughlyKeptAndSeedRepeats() {
    FaultSettings settings;
    settings.dropReplies = 0.3;
    FaultInjector first(settings, 77);
    FaultInjector second(settings, 77);
    QVector<bool> firstDrops;
    QVector<bool> secondDrops;
    for (int i = 0; i < 2000; ++i) {
        firstDrops.append(first.dropReply());
        secondDrops.append(second.dropReply());
    }
    QCOMPARE(firstDrops, secondDrops);
    const double dropped = double(firstDrops.count(true)) / firstDrops.size();
    // About 600 drops are expected in 2000 calls; the limits of 500 and 700 leave room for chance.
    QVERIFY2(dropped > 0.25 && dropped < 0.35, qPrintable(QString::number(dropped)));
}

QTEST_GUILESS_MAIN(TestSimFaults)
#include "tst_sim_faults.moc"
