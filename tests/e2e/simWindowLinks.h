#pragma once

#include <QString>

class TestWindow;

// Opens the console's network link as a TCP client of the simulator at `port` on 127.0.0.1,
// through the network dialog as the user does; true once the dialog says the link is open.
bool openTcpClientLink(TestWindow& window, quint16 port, int radarAddress);
// Opens the console's serial link to the pseudo-terminal at `path`, through the serial dialog
// as the user does; true once the link is open.
bool openSerialLink(TestWindow& window, const QString& path, int radarAddress);
