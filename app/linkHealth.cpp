/*
 * Gathers report signals, the receive parser's running counts and reconnections into one status
 * text. A timer tick turns the reports counted since the previous tick into a rate and takes the
 * parser's counts as differences from a snapshot made at the last reset, while a reconnection
 * shows at once. The running timer is also the mark that a link is watched: while it stands still,
 * reports and reconnections are ignored and the field stays empty.
 */
#include "linkHealth.h"

#include "anlyMorvikData.h"
#include "morvik_protocol.h"

#include <QEvent>
#include <QTimer>

namespace {

constexpr int kSampleMs = 1000;

} // namespace

LinkHealth::LinkHealth(int minimumWidth, QWidget* parent)
    : StatusField(QStringLiteral("linkHealth"), minimumWidth, parent)
    , sampler(new QTimer(this)) {
    yieldRoom();
    showFigures();
    connect(sampler, &QTimer::timeout, this, &LinkHealth::sample);
}

void LinkHealth::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        showFigures();
    StatusField::changeEvent(event);
}

// Call this once for a decoder: a second call would connect the signals again and count its
// reports twice.
void LinkHealth::countReportsOf(const processMorvikData* decoder) {
    connect(decoder, &processMorvikData::targetRcvAll, this, &LinkHealth::countReport);
    connect(decoder, &processMorvikData::staticsRcvAll, this, &LinkHealth::countReport);
    connect(decoder, &processMorvikData::breath, this, &LinkHealth::countReport);
}

void LinkHealth::watch(morvik_Protocol* watched, bool watchedReconnects) {
    if (!watched) {
        unwatch();
        return;
    }
    protocol = watched;
    reconnects = watchedReconnects;
    // The timer starts before the reset, because the reset draws the figures and an inactive timer
    // would leave the field empty.
    sampler->start(kSampleMs);
    reset();
}

void LinkHealth::unwatch() {
    sampler->stop();
    protocol = nullptr;
    shown = Figures();
    showText(QString());
}

bool LinkHealth::isWatching() const {
    return sampler->isActive();
}

void LinkHealth::reset() {
    // The parser's counts run on through a reset; remembering them here is what makes the shown
    // figures start from zero.
    if (protocol)
        atReset = protocol->streamHealth();
    reportsSinceSample = 0;
    sinceSample.start();
    shown = Figures();
    showFigures();
}

void LinkHealth::countReport() {
    // Reports still on their way from a link that has closed are not counted.
    if (isWatching())
        ++reportsSinceSample;
}

void LinkHealth::countReconnection(const QDateTime& at) {
    if (!isWatching() || !reconnects)
        return;
    ++shown.reconnections;
    shown.lastReconnection = at;
    showFigures();
}

void LinkHealth::sample() {
    const qint64 elapsedMs = sinceSample.restart();
    // The measured time is used because a tick may come late: 25 reports in 1250 ms give 20.0 per
    // second, not 25. No elapsed time gives 0 instead of a division by zero.
    shown.reportsPerSecond = elapsedMs > 0 ? reportsSinceSample * 1000.0 / elapsedMs : 0.0;
    reportsSinceSample = 0;
    takeParserCounts();
    showFigures();
}

void LinkHealth::takeParserCounts() {
    // A protocol object that has gone keeps the counts it had.
    if (!protocol)
        return;
    const StreamHealth& now = protocol->streamHealth();
    // With 7 failures at the reset and 10 now, 3 are shown. The figures are unsigned, so the
    // parser's counts must not fall below the snapshot.
    shown.crcFailures = now.crcFailures - atReset.crcFailures;
    shown.resyncs = now.resyncs - atReset.resyncs;
}

void LinkHealth::showFigures() {
    showToolTip();
    if (!isWatching()) {
        showText(QString());
        return;
    }
    QString text = tr("报告/秒:%1 CRC:%2 重同步:%3")
                       .arg(QString::number(shown.reportsPerSecond, 'f', 1))
                       .arg(shown.crcFailures)
                       .arg(shown.resyncs);
    if (reconnects)
        text += tr(" 重连:%1").arg(shown.reconnections);
    showText(text);
}

void LinkHealth::showToolTip() {
    // The time of the last reconnection is told here: in the field it would push the figures
    // off a laptop's status bar.
    QString tip = tr("链路状态，每秒更新；“清空”或打开新的链路时归零。\n"
                     "报告/秒：最近一秒解出的目标、统计和心跳报告数。\n"
                     "CRC错误：收到帧头后因校验不符（或长度字段损坏）而丢弃的帧数。\n"
                     "重同步：跳过不属于任何帧的字节后才找到下一帧的次数。\n"
                     "重连：TCP客户端的连接或串口设备断开后自动重新连接的次数。");
    if (shown.lastReconnection.isValid())
        tip += tr("\n最近一次重连：%1")
                   .arg(shown.lastReconnection.toString(QStringLiteral("HH:mm:ss")));
    setToolTip(tip);
}
