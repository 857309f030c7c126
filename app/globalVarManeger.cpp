#include "globalVarManeger.h"

#include <QCoreApplication>
#include <QThread>

globalVarManeger& globalVarManeger::instance() {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static globalVarManeger registry;
    return registry;
}

void globalVarManeger::_init() {
    *this = globalVarManeger();
}
