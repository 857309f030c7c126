/*
 * The label is red from construction on, so showing or ending the warning only sets or empties its
 * text.
 */
#include "recordingStatus.h"

RecordingStatus::RecordingStatus(QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("recordingStatus"));
    setStyleSheet(QStringLiteral("color: red"));
    setToolTip(QStringLiteral("工作目录所在磁盘的可用空间不足 4 GiB，目标包与统计包未被记录"));
}

void RecordingStatus::showPaused(bool paused) {
    setText(paused ? QStringLiteral("记录暂停：磁盘空间不足") : QString());
}
