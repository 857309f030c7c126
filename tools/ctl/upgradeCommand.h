#pragma once

#include "ctlCommand.h"
#include "firmwareUpgrade.h"

#include <QPointer>
#include <QString>

class UpgradeProgress;

// `upgrade FILE`: the firmware upgrade of the radar with FILE, as the console's 升级 action and
// dialog do it. Progress goes to standard error, redrawn in place on a terminal and one line per
// tenth of the file otherwise; the tool succeeds only once the radar has acknowledged the end of
// the transfer.
class UpgradeCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    void start(CtlContext& context) override;
    void interrupt() override;

private:
    void showProgress(const UpgradeProgress& progress);
    void end(FirmwareUpgrade::Ending ending);

    QString imagePath;
    CtlContext* context = nullptr;
    QPointer<FirmwareUpgrade> upgrade;
    int tenthsShown = 0;    // tenths of the file told so far, off a terminal
    bool redrawing = false; // a progress line stands unfinished on the terminal
};
