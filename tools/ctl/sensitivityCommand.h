#pragma once

#include "requestCommand.h"

// sensitivity N: writes the radar's sensitivity, 0 to 4 as the console's parameter dialog
// offers it.
class SensitivityCommand : public RequestCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;

protected:
    QString requestName() const override;
    QByteArray request(int address) const override;

private:
    int sensitivity = 0;
};
