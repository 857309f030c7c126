// The main window's display tick: the echo of the last frame in the parameter dialog, the packet
// counters in the status bar, and the live view's step; and the live view's refresh time as the
// parameter dialog sets it.

#include "myMainWindow.h"

#include "anlyMorvikData.h"
#include "consoleStatusBar.h"
#include "counterLabel.h"
#include "diagnostic.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "liveView.h"
#include "morvik_protocol.h"

namespace {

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
        liveView->advance(msCount(), showPacketCounters());
    });
}

void myMainWindow::showRawdata() {
    morvik_Protocol* protocol = globalVarManeger::instance().curProtocol;
    // Without the dialog the frame stays for a later tick, until a newer frame replaces it.
    if (!protocol || protocol->frameToShow().isEmpty() || !_paramDialog)
        return;
    const QByteArray frame = protocol->takeFrameToShow();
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

void myMainWindow::on_BtnClear_clicked() {
    total = 0;
    anlyMorvikThread->worker()->resetCounters();
    statusFields->linkHealth().reset();
}

void myMainWindow::getRealTime() {
    if (!_paramDialog)
        return;
    // The period the radar has just accepted: the dialog's value and unit as a report-time code.
    if (const auto code = morvik_Protocol::reportTimeCode(_paramDialog->targetTimeValue(),
                                                          _paramDialog->targetTimeUnit()))
        liveView->takeTargetReportCode(*code);
}

void myMainWindow::do_upgradeDeltaTime(bool up) {
    const int delay = liveView->do_upgradeDeltaTime(up);
    if (_paramDialog)
        _paramDialog->appendLog(tr("延迟时间为：%1 ms").arg(delay));
}
