// The 5 ms display tick: the echo of the last frame, the packet counters, and the table and the
// tracks that fade when the reports stop.

#include "myMainWindow.h"

#include "anlyMorvikData.h"
#include "chartClasses.h"
#include "consoleStatusBar.h"
#include "counterLabel.h"
#include "diagnostic.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "morvik_protocol.h"
#include "radarsOnLink.h"

#include <QGraphicsSimpleTextItem>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace {

// A radar silent for longer than this many report periods, and at least this long, is one that
// has gone; its track slots are made again if it speaks after all.
constexpr qint64 kSilentReportPeriods = 10;
constexpr qint64 kShortestSilenceMs = 2000;

// The frame as text that shows every byte: printable ASCII as it is, line breaks and tabs as
// \r, \n and \t, the backslash doubled so that an escape is never ambiguous, and every other
// byte as \xHH (upper-case, as the hex echo writes bytes).
QString escapedText(const QByteArray& frame) {
    // The bytes written as a letter after the backslash, and their letters in the same order.
    static const QByteArray named("\\\r\n\t");
    static const QByteArray letters("\\rnt");
    QString text;
    text.reserve(frame.size());
    for (const char byte : frame) {
        if (const int at = named.indexOf(byte); at >= 0) {
            text += QLatin1Char('\\');
            text += QLatin1Char(letters.at(at));
        } else if (byte >= 0x20 && byte <= 0x7e) {
            text += QLatin1Char(byte);
        } else {
            text += QLatin1String("\\x") +
                    QString::number(uchar(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        }
    }
    return text;
}

} // namespace

void myMainWindow::do_timer2_out() {
    morvik::runReportingFailures("myMainWindow::do_timer2_out", [this] {
        showRawdata();
        const qint64 targetCount = showPacketCounters();
        blankTableWhenReportsStop();
        noteTargetCount(targetCount);
        fadeTracks();
        releaseSilentRadars();
    });
}

void myMainWindow::showRawdata() {
    morvik_Protocol* protocol = globalVarManeger::instance().curProtocol;
    // Without the dialog the frame stays for a later tick, until a newer frame replaces it.
    if (!protocol || protocol->rawDataForShow.isEmpty() || !_paramDialog)
        return;
    const QByteArray frame = std::exchange(protocol->rawDataForShow, QByteArray());
    _paramDialog->appendEcho(_paramDialog->isHexEcho()
                                 ? formHex(QString::fromLatin1(frame.toHex().toUpper()))
                                 : escapedText(frame));
}

QString myMainWindow::formHex(const QString& text) {
    QString spaced;
    spaced.reserve(text.size() * 3 / 2 + 1);
    for (int pair = 0; pair < text.size(); pair += 2) {
        spaced += QStringView(text).mid(pair, 2);
        spaced += QLatin1Char(' ');
    }
    return spaced;
}

qint64 myMainWindow::showPacketCounters() {
    const processMorvikData* decoder = anlyMorvikThread->worker();
    const qint64 targets = decoder->tarCnt.loadRelaxed();
    const qint64 statistics = decoder->staCnt.loadRelaxed();
    const qint64 heartbeats = decoder->endCnt.loadRelaxed();
    total = targets + statistics + heartbeats;
    statusFields->packetCounters()[0]->showText(tr("目标包:") + QString::number(targets));
    statusFields->packetCounters()[1]->showText(tr("统计包:") + QString::number(statistics));
    statusFields->packetCounters()[2]->showText(tr("心跳包:") + QString::number(heartbeats));
    statusFields->packetCounters()[3]->showText(tr("总包:") + QString::number(total));
    return targets;
}

void myMainWindow::blankTableWhenReportsStop() {
    if (!tableBlank && msCount() - tarCntStamp > 2 * freshTime + freshDelta) {
        // At once, like the fading of the tracks: no report is waiting to be shown by now.
        targetTable.blankRows(0);
        targetTable.showIn(*itemModel);
        tableBlank = true;
    }
}

void myMainWindow::noteTargetCount(qint64 targetCount) {
    if (targetCount != tarCntTemp) {
        tarCntTemp = targetCount;
        tarCntStamp = msCount();
    }
}

void myMainWindow::fadeTracks() {
    const double holdTime = freshTime + 50 + (0.3 * freshTime + freshDelta);
    for (QVector<TrackSlot>& trackSlots : radar_path) {
        for (TrackSlot& slot : trackSlots) {
            if (slot.faded)
                continue;
            slot.age += kDisplayTickMs;
            if (slot.age >= holdTime) {
                slot.positions.clear();
                slot.pending = false;
                trackLayer->clear(slot.shown);
                slot.label->hide();
                slot.faded = true;
            }
        }
    }
}

void myMainWindow::releaseSilentRadars() {
    // The CRC does not cover the address field, so a link that corrupts frames brings reports
    // from radars that do not exist. Keeping slots only for radars heard from lately keeps the
    // chart's memory flat however many addresses such frames name. The limit lies beyond the
    // fading of the tracks, so a released slot was empty already.
    const qint64 limit =
        std::max(kSilentReportPeriods * freshTime + freshDelta, kShortestSilenceMs);
    for (const quint16 address : radarsOnLink->advance(kDisplayTickMs, limit)) {
        if (radar_path.contains(address))
            releaseRadarPath(address);
    }
}

void myMainWindow::on_BtnClear_clicked() {
    total = 0;
    anlyMorvikThread->worker()->resetCounters();
    statusFields->linkHealth().reset();
}
