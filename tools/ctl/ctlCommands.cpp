/*
 * Maps each command word to a factory for its CtlCommand object and to the usage line that help
 * prints. A caller finds an entry with findCtlCommand, or walks ctlCommands in order, then calls
 * the entry's create function to get a new object that it owns. Walking the table for help
 * therefore creates no command objects. The usage texts are taken apart as well as printed:
 * ctlCommandHelp cuts them at the first colon followed by a blank, so the synopsis before it must
 * not contain that pair, and it uses the entry's name as the key to its own texts.
 */
#include "ctlCommands.h"

#include "configCommand.h"
#include "exportCommand.h"
#include "fixedRequestCommand.h"
#include "gatewayCommand.h"
#include "infoCommand.h"
#include "morvik_protocol.h"
#include "recordCommand.h"
#include "releaseCommand.h"
#include "reportCommand.h"
#include "reportTimeCommand.h"
#include "sensitivityCommand.h"
#include "shapeCommand.h"
#include "siteCommand.h"
#include "upgradeCommand.h"
#include "watchCommand.h"

// One line per command, in the order --help lists them.
const std::vector<CtlCommandEntry>& ctlCommands() {
    // Built on the first call and kept until the program ends. The vector is const and never
    // grows, so references to it and pointers to its entries stay valid. The name is repeated as
    // the first word of the usage because the command list prints the usage alone, so the two must
    // change together. A new entry also needs one in commandHelps, or its help page shows no
    // options and no example.
    static const std::vector<CtlCommandEntry> table{
        {QStringLiteral("info"),
         QStringLiteral("info [--json]: the radar's version, report times, sensitivity, and every "
                        "area and line with its width"),
         [] {
             // The unique_ptr to InfoCommand converts to the unique_ptr<CtlCommand> that create
             // returns, which hands ownership to the caller. The other factories work the same
             // way.
             return std::make_unique<InfoCommand>();
         }},
        {QStringLiteral("watch"),
         QStringLiteral("watch [--seconds S] [--format jsonl|csv] [--mqtt "
                        "mqtt://HOST:PORT/PREFIX]: prints the reports as they arrive, one line "
                        "each, or publishes them to an MQTT broker, for S seconds or until Ctrl-C"),
         [] {
             return std::make_unique<WatchCommand>();
         }},
        {QStringLiteral("gateway"),
         QStringLiteral("gateway --mqtt mqtt[s]://[USER@]HOST[:PORT]/PREFIX [--password-file F] "
                        "[--cafile F] [--ha-discovery[=PREFIX]]: publishes every radar of "
                        "--site SITE.json by name, with Home Assistant discovery, until SIGTERM "
                        "(password from F or MORVIK_MQTT_PASSWORD; no --connect)"),
         [] {
             return std::make_unique<GatewayCommand>();
         }},
        {QStringLiteral("record"),
         QStringLiteral("record [--seconds S] [--db FILE]: records the reports into a new run "
                        "database, for S seconds or until Ctrl-C"),
         [] {
             return std::make_unique<RecordCommand>();
         }},
        {QStringLiteral("export"),
         QStringLiteral("export RUN.db --out DIR [--format csv|jsonl]: one file per table of a "
                        "run database into DIR (no --connect)"),
         [] {
             return std::make_unique<ExportCommand>();
         }},
        {QStringLiteral("restart"), QStringLiteral("restart: restarts the radar"),
         [] {
             // Restart, save, factory-reset and wifi-restore share one class and differ in the
             // words that name the request and in the morvik_Protocol member given by pointer. The
             // table needs no protocol object for that; one is needed only when the member is
             // called.
             return std::make_unique<FixedRequestCommand>(QStringLiteral("the restart"),
                                                          &morvik_Protocol::frame_RetoreRadar);
         }},
        {QStringLiteral("save"), QStringLiteral("save: has the radar save its parameters"),
         [] {
             return std::make_unique<FixedRequestCommand>(QStringLiteral("the save"),
                                                          &morvik_Protocol::frame_saveFac);
         }},
        {QStringLiteral("factory-reset"),
         QStringLiteral("factory-reset --yes: restores the radar's factory values"),
         [] {
             // Passes true as a third argument, which the other three fixed requests leave at its
             // default. This is also the one whose usage asks for --yes.
             return std::make_unique<FixedRequestCommand>(
                 QStringLiteral("the factory reset"), &morvik_Protocol::frame_RetoreInitFac, true);
         }},
        {QStringLiteral("wifi-restore"),
         QStringLiteral("wifi-restore: restores the radar's WiFi settings"),
         [] {
             return std::make_unique<FixedRequestCommand>(QStringLiteral("the WiFi restore"),
                                                          &morvik_Protocol::frame_RetoreWifi);
         }},
        {QStringLiteral("report-time"),
         QStringLiteral("report-time targets|statistics|heartbeat VALUE ms|s|min|hour|day: sets "
                        "a report period (VALUE 0 to 1000)"),
         [] {
             return std::make_unique<ReportTimeCommand>();
         }},
        {QStringLiteral("sensitivity"),
         QStringLiteral("sensitivity N: sets the sensitivity, 0 to 4"),
         [] {
             return std::make_unique<SensitivityCommand>();
         }},
        {QStringLiteral("shape"),
         QStringLiteral("shape N area|line|none [--points X,Y ...] [--width DM]: writes area or "
                        "line N (0 to 5) in metres, or clears it, and reads it back"),
         [] {
             return std::make_unique<ShapeCommand>();
         }},
        {QStringLiteral("release"),
         QStringLiteral("release: starts the radar's report output, for a radar left silent"),
         [] {
             return std::make_unique<ReleaseCommand>();
         }},
        {QStringLiteral("config"),
         QStringLiteral(
             "config save FILE [--rf] [--force] | diff FILE | apply FILE [--persist] [--rf] "
             "[--dry-run]: the radar's configuration to a file, compared with one, or "
             "written from one and verified"),
         [] {
             return std::make_unique<ConfigCommand>();
         }},
        {QStringLiteral("report"),
         QStringLiteral("report RUN.db -o REPORT.html [--config FILE] [--language zh|en] "
                        "[--site-name NAME] [--customer NAME] [--engineer NAME]: the "
                        "commissioning report of a recorded run as one self-contained HTML file "
                        "(needs no --connect)"),
         [] {
             return std::make_unique<ReportCommand>();
         }},
        {QStringLiteral("site"),
         QStringLiteral("site check SITE.json: checks a site file whole, as --site does (no "
                        "--connect)"),
         [] {
             return std::make_unique<SiteCommand>();
         }},
        {QStringLiteral("upgrade"),
         QStringLiteral("upgrade FILE: send the firmware image FILE to the radar by YMODEM"),
         [] {
             return std::make_unique<UpgradeCommand>();
         }},
    };
    return table;
}

// Compares names exactly, case included, from the top of the table, so the first of two equal
// names would win. The result points into the static table: the caller must not delete it and may
// keep it.
const CtlCommandEntry* findCtlCommand(const QString& name) {
    for (const CtlCommandEntry& entry : ctlCommands()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
