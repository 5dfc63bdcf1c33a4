// Interface sounds: played only when the switches allow, and registered in
// the session's queue of recent voices.
#pragma once

#include "engine/ids.h"

#include <cstddef>

namespace tt::game {

class App;

// The session queue keeps this many of the latest voices; older ones drop.
inline constexpr size_t kSoundSessionSize = 16;

// Plays `sound` unless the sound switch is off, or it is one of the two
// music sounds (menu_snd, actions_snd) and the music switch is off. Returns
// the voice, or kNoVoice when nothing plays (also for none or an unknown
// sound, and when the mixer refuses). A voice is registered with
// sound_session_add when `register_voice` is set.
VoiceId snd(App& app, SoundId sound, bool loop = false, int priority = 10,
            bool register_voice = true);

// Appends `voice` to the session queue; kNoVoice is ignored.
void sound_session_add(App& app, VoiceId voice);

}  // namespace tt::game
