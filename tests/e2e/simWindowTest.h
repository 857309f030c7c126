#pragma once

#include "appTestSupport.h"
#include "simProcess.h"
#include "simWindowLinks.h"

#include <memory>

// The window fixture with a simulated radar of its own for every test, stopped after the window
// has been closed.
class SimWindowTest : public WindowTest {
    Q_OBJECT
protected slots:
    void init() {
        WindowTest::init();
        radar = std::make_unique<SimProcess>();
    }
    void cleanup() {
        WindowTest::cleanup();
        radar.reset();
    }

protected:
    std::unique_ptr<SimProcess> radar;
};
