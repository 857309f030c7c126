#include "morvik_records.h"

void registerMorvikMetaTypes() {
    // A function-local static runs its initialiser once, even when several threads call in.
    static const bool registered = [] {
        qRegisterMetaType<TargetRow>();
        qRegisterMetaType<TargetRecord>();
        qRegisterMetaType<StaticsRow>();
        qRegisterMetaType<StaticsRecord>();
        qRegisterMetaType<BreathRecord>();
        qRegisterMetaType<AreaLineRecord>();
        qRegisterMetaType<FactorRecord>();
        qRegisterMetaType<ReportTimeRecord>();
        qRegisterMetaType<QVector<float>>();
        return true;
    }();
    Q_UNUSED(registered);
}
