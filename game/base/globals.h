// State that carries across screens, with the values in force at start.
//
// Owners (the subsystem that writes each) are noted beside the fields;
// everyone may read. Screens are ScreenIds (kNone = none).
#pragma once

#include "engine/ids.h"
#include "engine/value.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tt::game {

struct Globals {
  // start-up
  int ad = 0;                // ads enabled (1); startupset sets it
  bool initialize = false;   // service connection ready
  bool remote_init = false;  // remote configuration fetched
  std::string project_directory;
  ImageId spr_splash = kNoImage;       // built-in splash animation, registered with the app types
  SoundId snd_start_logo = kNone;      // the start jingle, registered with the app types
  ImageId spr_gear = kNoImage;         // built-in gear image, never freed
  ImageId spr_placeholder = kNoImage;  // stands in for art not drawn yet, never freed
  // interface sounds, registered with the app types; menu_snd and
  // actions_snd are the two music sounds
  SoundId menu_snd = kNone;
  SoundId actions_snd = kNone;
  SoundId fx_button = kNone;

  // navigation
  ScreenId room_next_ = kNone;
  ScreenId room_pre = kNone;
  std::deque<ImageId> load_res;  // images to free at the next navigation
  // Cache name -> the image last loaded under it (image_cache.h); an entry
  // whose image was freed counts as empty.
  std::map<std::string, ImageId, std::less<>> image_cache;

  // persisted maps and what is copied out of them
  ValueMap setting;
  ValueMap metrica;
  ValueMap updMap;
  int sound = 1;
  int music = 1;
  std::string current_mod = "XX";  // language code; "XX" = none chosen yet
  int run_count = 0;
  bool auto_lang = false;

  // app controller
  std::vector<ImageId> spr_text;
  int priority = 0;  // kNone = no update prompt, 0 = flexible, other = immediate
  int show_age_window = 0;
  bool show_inter_in_music = false;
  std::deque<VoiceId> sound_session;  // latest interface voices, oldest first

  // view geometry, layout units unless noted
  double ref_width = 1024, ref_height = 575;
  double max_width = 1440, max_height = 800;
  double game_width = 1024, game_height = 575;
  double view_x = 0, view_y = 0;
  double display_w = 1024, display_h = 575;  // window pixels

  // note sequencer
  std::string soundSequence;
  bool soundRecord = false;
  bool soundReplay = false;
  bool pausedReplay = false;
  std::vector<std::string> notesList;
  ScreenId recordedRoom = kNone;
  bool backgroundMusic = false;
  bool gameSounds = false;

  // ads controller: the advert screens, in order firstRoom, secondRoom,
  // thirdRoom; filled when the controller is created
  std::array<ScreenId, 3> ads_list = {kNone, kNone, kNone};

  // other subsystems
  int visited_room_counter = 0;
  double animalSpeed = 0;

  // voice player (fsnd): set false as each player is made
  bool drop_sound = false;
};

}  // namespace tt::game
