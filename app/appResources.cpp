#include "appResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace; it may not be used inside one.
static void registerMorvikResources() {
    Q_INIT_RESOURCE(morvik);
}

void initAppResources() {
    static const bool registered = (registerMorvikResources(), true);
    Q_UNUSED(registered);
}
