#pragma once

// What the benchmarks that run the real console window share: waiting with the event loop
// running, opening its TCP client link through the network dialog as an engineer does, and the
// process's resident memory.

#include <QtGlobal>

class myMainWindow;

namespace consoleBench {

// The radar address the benchmarks type into the network dialog.
inline constexpr int kDialogAddress = 1;

void runEventsFor(int ms);
// Fills in the network dialog for a TCP client to 127.0.0.1:port and clicks its connect button;
// true when the link opened.
bool openNetworkLink(myMainWindow& window, quint16 port);
void closeNetworkLink(myMainWindow& window);
// The resident memory of this process in KiB; -1 when it cannot be read.
qint64 residentKiB();

} // namespace consoleBench
