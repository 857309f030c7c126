#pragma once

#include "recorded_run.h"

#include <QString>

#include <optional>

namespace sim {

// Reads the reports of a run database that the console recorded. The file is opened read-only
// and never created; what cannot be read as such a database gives nothing, with the reason in
// `error`.
std::optional<RecordedRun> readRunDatabase(const QString& path, QString& error);

} // namespace sim
