#pragma once

class RadarSession;
class UrlLink;

// The session on one open link, as the tool uses it for one radar or for a site's radars.
namespace ctlSession {

// The decoder keeps each radar's statistics rows until a view takes them; the tool has none, and
// a record or watch of months would fill the memory with them.
void dropStatisticsRows(RadarSession& session);
// Whether the session has sent everything queued, the start of the radar's output after a burst
// included, or has nothing more to send it on.
bool hasSentEverything(const RadarSession& session, const UrlLink& link);

} // namespace ctlSession
