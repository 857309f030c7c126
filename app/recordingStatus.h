#pragma once

#include <QLabel>

// The status bar's word on the recording: nothing while every report is recorded, a warning in
// red while target and statistics reports are dropped because the disk is short of space.
class RecordingStatus : public QLabel {
    Q_OBJECT
public:
    explicit RecordingStatus(QWidget* parent = nullptr);

public slots:
    void showPaused(bool paused);
};
