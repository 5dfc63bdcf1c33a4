// The note sequencer's routines: recording what is played as a text of
// four-digit entries (three-digit step, one-digit key) and replaying it
// through the schedule of the soundController.
//
// Steps are schedule steps, one per frame. A recording stops by itself at
// step 900 (30 s); a replay works only on the screen it was recorded on,
// which its callers check. Without a soundController, recordNote records
// step 0, starting, pausing and resuming do nothing, and the stops still
// return the flags to idle.
#pragma once

namespace tt::game {

class App;

inline constexpr int kRecordSteps = 900;  // the longest recording, in steps

void startRecord(App& app);
// Appends the entry of a note of `key` (0..7) sounding at the current step.
void recordNote(App& app, int key);
// Joins the entries gathered so far onto soundSequence.
void stopRecord(App& app);
// Turns soundSequence into schedule moments for the current screen's keys.
void playReplay(App& app);
void stopReplay(App& app);
void pauseReplay(App& app);
void continueReplay(App& app);

bool isReplayExists(const App& app);
bool isRecording(const App& app);
bool isReplay(const App& app);
bool isReplayFromThisRoom(const App& app);

}  // namespace tt::game
