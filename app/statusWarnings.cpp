/*
 * Keeps two lasting conditions and one passing notice, and rebuilds the whole label from them
 * whenever one is set, so that no warning overwrites another. A single-shot timer takes the notice
 * away by showing an empty one.
 */
#include "statusWarnings.h"

#include <QEvent>
#include <QTimer>

namespace {

// Long enough to be noticed; the parameter dialog's log keeps the line.
constexpr int kNoticeMs = 10000;

} // namespace

StatusWarnings::StatusWarnings(int minimumWidth, QWidget* parent)
    : StatusField(QStringLiteral("statusWarnings"), minimumWidth, parent)
    , noticeExpiry(new QTimer(this)) {
    setStyleSheet(QStringLiteral("color: red"));
    noticeExpiry->setSingleShot(true);
    noticeExpiry->setInterval(kNoticeMs);
    connect(noticeExpiry, &QTimer::timeout, this, [this] { showNotice(QString()); });
}

void StatusWarnings::showRecordingPaused(bool paused) {
    recordingPaused = paused;
    showWarnings();
}

void StatusWarnings::showSerialDeviceAway(bool away) {
    serialDeviceAway = away;
    showWarnings();
}

// An empty text clears the notice without touching the timer; a new one replaces the old and
// restarts the timer, so it gets its full 10 seconds.
void StatusWarnings::showNotice(const QString& text) {
    notice = text;
    if (!notice.isEmpty())
        noticeExpiry->start();
    showWarnings();
}

void StatusWarnings::changeEvent(QEvent* event) {
    // The warnings are translated as they are joined, so they must be rebuilt; the notice stays as
    // it was given.
    if (event->type() == QEvent::LanguageChange)
        showWarnings();
    StatusField::changeEvent(event);
}

void StatusWarnings::showWarnings() {
    QStringList shown;
    if (recordingPaused)
        shown << tr("记录暂停：磁盘空间不足");
    if (serialDeviceAway)
        shown << tr("串口已断开");
    if (!notice.isEmpty())
        shown << notice;
    setText(shown.join(QStringLiteral("  ")));
    setToolTip(recordingPaused ? tr("工作目录所在磁盘的可用空间不足 4 GiB，目标包与统计包未被记录")
                               : QString());
}
