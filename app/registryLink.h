#pragma once

#include "commandLink.h"

class ParameterWindow;

// The console's answers to what the command scheduler asks of the link: the link that the
// dialogs published in the registry, the address box of the dialog that opened it, and the
// parameter dialog's request for setting mode. The dialog is read through the window's slot for
// it, which stays empty until the dialog is first opened.
class RegistryLink : public CommandLink {
public:
    explicit RegistryLink(ParameterWindow* const& parameterWindow);

    morvik_Protocol* protocol() const override;
    bool isOpen() const override;
    int address() const override;
    bool keepsOutputStopped() const override;

private:
    ParameterWindow* const& parameterWindow;
};
