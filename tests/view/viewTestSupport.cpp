#include "viewTestSupport.h"

#include "anlyMorvikData.h"
#include "myOption.h"

#include <QAction>
#include <QDataStream>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

ViewWindow::ViewWindow() {
    timer2->stop();
}

processMorvikData* ViewWindow::decoder() const {
    return anlyMorvikThread->worker();
}

void ViewWindow::decode(const QByteArray& frame) const {
    QMetaObject::invokeMethod(decoder(), "data_anly", Qt::QueuedConnection,
                              Q_ARG(QByteArray, frame));
}

QmyOption* ViewWindow::openOptions() {
    auto* action = findChild<QAction*>(QStringLiteral("act_Plot"));
    action->setEnabled(true); // as an open link does
    action->trigger();
    return findChild<QmyOption*>();
}

QString ViewWindow::cell(int row, int column) const {
    return itemModel->item(row, column)->text();
}

QStringList ViewWindow::rowNames() const {
    QStringList names;
    for (int row = 0; row < itemModel->rowCount(); ++row)
        names << itemModel->headerData(row, Qt::Vertical).toString();
    return names;
}

void ViewFixture::init() {
    if (!workingDirectory)
        workingDirectory = std::make_unique<TemporaryWorkingDirectory>();
    boxes = std::make_unique<ExpectedBoxes>();
    window = std::make_unique<ViewWindow>();
}

void ViewFixture::cleanup() {
    const bool allShown = boxes->allShown();
    const QString pending = boxes->describePending();
    window.reset();
    boxes.reset();
    QVERIFY2(allShown, qPrintable(pending));
}

QByteArray statisticsReport(quint16 address, const QVector<StatisticsRow>& rows) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8(0x93) << quint8(0x00) << quint16(1) << quint8(rows.size()) << quint8(rows.size());
    for (const StatisticsRow& row : rows)
        out << row.type << row.id << quint16(0) << row.countIn << row.countOut;
    return radarFrame(address, body);
}
