/*
 * Reads the registry and the parameter window afresh at every call, so answers follow the link as
 * it changes.
 */
#include "registryLink.h"

#include "globalVarManeger.h"
#include "windowInterfaces.h"

RegistryLink::RegistryLink(ParameterWindow* const& parameterWindow)
    : parameterWindow(parameterWindow) {}

morvik_Protocol* RegistryLink::protocol() const {
    return globalVarManeger::instance().curProtocol;
}

bool RegistryLink::isOpen() const {
    const auto& registry = globalVarManeger::instance();
    return registry.isPortOpen && registry.curProtocol && registry.radarAddressUi;
}

// Needs radarAddressUi to be set, which isOpen() checks.
int RegistryLink::address() const {
    return globalVarManeger::instance().radarAddressUi->value();
}

// False until the parameter dialog has been created.
bool RegistryLink::keepsOutputStopped() const {
    return parameterWindow && parameterWindow->isSettingMode();
}
