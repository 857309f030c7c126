// The walk test window on its own, fed statistics records as the decoder hands them over: which
// lines and areas it offers and whose counts it compares.

#include "myDialogWalkTest.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr quint8 kLine = 1;
constexpr quint8 kArea = 2;

// One report of a radar: line 1's two counts and area 0's people inside.
StaticsRecord report(quint16 address, quint32 anticlockwise, quint32 clockwise, quint32 inside) {
    return {address,
            QStringLiteral("2024-03-05 14:07:09.123456"),
            {{1, kLine, 1, anticlockwise, clockwise}, {1, kArea, 0, inside, 0}}};
}

QStringList itemTexts(const QComboBox* box) {
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts << box->itemText(index);
    return texts;
}

} // namespace

class tst_walk_test_dialog : public QObject {
    Q_OBJECT
private slots:
    void comparesOnlyTheChosenRadarsZone();
};

// Two radars report a line 1 and an area 0; the test of radar 2's line must see none of radar 1's
// crossings nor its own area's changes. Radar 2 is named once it reports.
void tst_walk_test_dialog::comparesOnlyTheChosenRadarsZone() {
    myDialogWalkTest dialog;
    QSignalSpy finished(&dialog, &myDialogWalkTest::walkTestFinished);
    auto* zones = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_zone"));
    dialog.offerZones({{1, 1, WalkTestRecord::Kind::Line}, {1, 3, WalkTestRecord::Kind::Area}});
    dialog.takeStatistics(report(1, 10, 20, 4));
    QCOMPARE(itemTexts(zones), (QStringList{"线1", "区域3", "区域0"}));

    dialog.takeStatistics(report(2, 50, 60, 1));
    QCOMPARE(itemTexts(zones),
             (QStringList{"雷达1 线1", "雷达1 区域3", "雷达1 区域0", "雷达2 线1", "雷达2 区域0"}));
    zones->setCurrentIndex(zones->findText(QStringLiteral("雷达2 线1")));
    dialog.findChild<QPushButton*>(QStringLiteral("pushButton_start"))->click();
    QVERIFY(!zones->isEnabled());
    dialog.takeStatistics(report(1, 15, 29, 0));
    dialog.takeStatistics(report(2, 52, 61, 7));
    dialog.takeStatistics(report(1, 16, 30, 2));
    dialog.findChild<QPushButton*>(QStringLiteral("pushButton_in"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("pushButton_stop"))->click();

    QCOMPARE(finished.size(), 1);
    const auto record = finished.first().first().value<WalkTestRecord>();
    QCOMPARE(record.address, quint16(2));
    QCOMPARE(record.number, quint8(1));
    QCOMPARE(record.kind, WalkTestRecord::Kind::Line);
    QCOMPARE((QList<qint64>{record.manualIn, record.manualOut, record.radarIn, record.radarOut}),
             (QList<qint64>{1, 0, 2, 1}));
    QVERIFY(record.start <= record.end);
}

QTEST_MAIN(tst_walk_test_dialog)
#include "tst_walk_test_dialog.moc"
