#pragma once

class processMorvikData;
class mySqlite;

// Records what the decoder turns out: every target and statistics row once, from the records
// that carry one frame's rows, and every heartbeat. The connections are queued whenever the
// writer lives on another thread, so the records cross by value.
void connectRecording(const processMorvikData* decoder, mySqlite* writer);
