/*
 * Plays one voice file as a stream and tells from the play position alone when it is over. start
 * picks the file and sets is_set, which lets onFrame watch the voice; a stall or an end leads to
 * finish, an end possibly by way of the pause timer. A file found nowhere is reported from start
 * itself. name must be set before kVoiceStart, since start reads it at once.
 */
#include "game/lang/fsnd.h"

#include "game/base/helpers.h"

#include <string_view>

namespace tt::game {

namespace {

constexpr std::string_view kVoiceFolder = "sound/";
constexpr std::string_view kFallback = "en";

// The extension of the name's last part ("" when it has none).
std::string_view extension(std::string_view name) {
  // Only the part after the last slash counts: the dot in "v1.2/hello" is no extension, so
  // voicePath still adds ".ogg".
  const size_t slash = name.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = last.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot);
}

std::string voicePath(std::string_view lang, std::string_view name) {
  std::string path(kVoiceFolder);
  path.append(lang).append("/").append(name);
  if (extension(name).empty()) path.append(".ogg");
  return path;
}

// A name that would leave the language folder is no voice of it.
bool insideFolder(std::string_view name) {
  // Compared part by part, so "a/../b" is refused while "a..b" passes.
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void fsnd::onCreate() {
  g().drop_sound = false;
}

void fsnd::onUser(int n) {
  if (n == kVoiceStart) start();
}

void fsnd::start() {
  App& a = app();
  Platform& p = a.platform();
  f_name = voicePath(g().current_mod, name);
  dlog(a, name, extension(name), f_name);
  const bool safe = insideFolder(name);
  // The pack in the data folder first; English ships among the included files.
  bool included = false;
  if (!safe || !p.files().exists(f_name)) {
    f_name = voicePath(kFallback, name);
    included = safe && p.readAsset(f_name).has_value();
    if (!included) {
      callBack();
      destroy();
      return;
    }
  }
  Audio& audio = p.audio();
  // The stream must be opened from the place where the file was found, so included decides the
  // call.
  stream = included ? audio.createIncludedStream(f_name) : audio.createStream(f_name);
  voice = audio.playStream(stream, kVoicePriority, false);
  audio.setVoiceGain(voice, static_cast<float>(g().sound));
  is_set = true;
}

void fsnd::onFrame() {
  if (!is_set) return;
  const double pos = app().platform().audio().voicePosition(voice);
  // last_pos starts at 0, so a voice that never gets going counts as still from its first watched
  // frame and ends on the tenth. A stall skips the pause of pd frames.
  if (pos == last_pos) {
    if (++still_frames >= kVoiceStallFrames) {
      stopSound();
      dlog(app(), "KIlll true");
      finish();
      return;
    }
  } else {
    last_pos = pos;
    still_frames = 0;
  }
  if (pos > 0) {
    is_playing = true;
    return;
  }
  // Position 0 before any progress is a sound yet to start, not one that ended.
  if (!is_playing) return;
  // Back at 0 after playing: the sound has ended.
  stopSound();
  if (pd == 0) {
    finish();
    return;
  }
  // Watching stops for the pause, as the voice is gone; the timer alone now leads to finish.
  is_set = false;
  timer[kVoicePauseTimer] = pd;
}

void fsnd::onTimer(int n) {
  if (n == kVoicePauseTimer) finish();
}

void fsnd::finish() {
  destroy();
  callBack();
}

void fsnd::callBack() {
  callback.run(world());
}

void fsnd::stopSound() {
  if (voice != kNoVoice) app().platform().audio().stopVoice(voice);
  voice = kNoVoice;
}

void fsnd::onDestroy() {
  // The voice stops before its stream is freed. Both handles are reset, so a second call finds
  // nothing to release.
  stopSound();
  if (stream != kNone) app().platform().audio().freeStream(stream);
  stream = kNone;
  is_set = false;
}

// Goes through destroy to release the stream, and not through finish, which would run the
// callback.
void fsnd::onScreenEnd() {
  destroy();
}

}  // namespace tt::game
