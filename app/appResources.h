#pragma once

// Makes the application's compiled-in resources (the icon) available. The GUI units live in a
// static library, whose resource initialiser the linker would otherwise leave out; every form
// that uses the icon calls this before it is set up.
void initAppResources();
