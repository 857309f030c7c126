#pragma once

#include "statusField.h"

class QTimer;

// The status bar's warnings, in red: that target and statistics reports are not recorded while
// the disk is short of space and that the serial device of the open link has gone away (each for
// as long as it lasts), and a passing notice such as a command the radar never answered (for a
// few seconds). Unlike a status-bar message it hides none of the
// bar's other fields.
class StatusWarnings : public StatusField {
    Q_OBJECT
public:
    StatusWarnings(int minimumWidth, QWidget* parent);

public slots:
    void showRecordingPaused(bool paused);
    void showSerialDeviceAway(bool away);
    void showNotice(const QString& notice);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showWarnings();

    bool recordingPaused = false;
    bool serialDeviceAway = false;
    QString notice;
    QTimer* noticeExpiry;
};
