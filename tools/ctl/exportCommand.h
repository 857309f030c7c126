#pragma once

#include "ctlCommand.h"
#include "tableRows.h"

#include <QString>

// export RUN.db --out DIR [--format csv|jsonl]: one file per table of a run database in DIR, made
// when missing; the paths written are the command's data. Needs no link. A file of the export
// that DIR holds already is not written over: the command refuses before writing anything.
class ExportCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    bool needsLink() const override { return false; }
    void start(CtlContext& context) override;

private:
    QString databaseFile;
    QString directory;
    ExportFormat format = ExportFormat::Csv;
};
