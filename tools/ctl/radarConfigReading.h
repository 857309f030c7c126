#pragma once

#include <QString>

#include <functional>

class CtlCommand;
class CtlContext;
class RadarConfigurator;
struct RadarConfig;

// A radar configurator on the command's link whose failure ends the command: the reason on
// standard error with the command named, and the exit code that tells it (3 when the radar did
// not answer or the link closed, 1 when it refused).
RadarConfigurator* makeConfigurator(CtlContext& context, CtlCommand& command,
                                    const QString& commandName);

// A configuration file's fault as one line that names the file once.
QString configFileFault(const QString& path, const QString& fault);

// Reads the radar's configuration (with its RF tables when asked) and hands it on.
void readRadarConfig(CtlContext& context, CtlCommand& command, const QString& commandName,
                     bool withRf, std::function<void(const RadarConfig&)> onRead);
