#pragma once

#include "visibleTexts.h"

// Texts kept in a file, one a line: the key, a tab, the text with its backslashes, line breaks,
// carriage returns and tabs written \\, \n, \r and \t.
VisibleTexts readTextSnapshot(const QString& path);
QByteArray textSnapshot(const VisibleTexts& texts);
