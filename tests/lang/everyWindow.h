#pragma once

class TestWindow;

// Opens every window of the console as the engineer does, beside the main window: the serial and
// network dialogs (shown modally and closed again), the parameter dialog and the plot options
// (their actions enabled as an open link does), and the upgrade dialog and the configuration
// differences, which need a radar to be reached by their actions, as does the walk test window,
// shown with the result of a test of a line; the counts panel is shown. The display tick is stopped
// after one tick, so that the packet counters hold still.
void openEveryWindow(TestWindow& window);
