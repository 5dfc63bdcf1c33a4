/*
 * Checks the sound and music switches, hands an allowed sound to the mixer and keeps the resulting
 * voice in a bounded queue.
 */
#include "game/base/sound.h"

#include "game/base/app.h"

namespace tt::game {

VoiceId snd(App& app, SoundId sound, bool loop, int priority, bool register_voice) {
  const Globals& g = app.g;
  if (g.sound == 0) return kNoVoice;
  // Without the kNone test, an unset sound would count as music whenever either global held kNone.
  const bool music = sound != kNone && (sound == g.menu_snd || sound == g.actions_snd);
  if (music && g.music == 0) return kNoVoice;
  const SoundBank& bank = app.world.sounds();
  if (!bank.valid(sound)) return kNoVoice;
  const VoiceId voice = app.platform().audio().play(sound, bank.get(sound), priority, loop);
  if (register_voice) sound_session_add(app, voice);
  return voice;
}

void sound_session_add(App& app, VoiceId voice) {
  if (voice == kNoVoice) return;
  std::deque<VoiceId>& queue = app.g.sound_session;
  // With 16 voices held, a 17th pushes out the oldest.
  queue.push_back(voice);
  while (queue.size() > kSoundSessionSize) queue.pop_front();
}

}  // namespace tt::game
