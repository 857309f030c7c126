#pragma once

#include "ctlCommand.h"

// site check SITE.json: reads and checks a site file whole, as --site does before anything is
// sent; one line on standard output when it is good (exit 0), the reason naming the key on
// standard error when not (exit 2).
class SiteCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    bool needsLink() const override { return false; }
    void start(CtlContext& context) override;

private:
    QString path;
};
