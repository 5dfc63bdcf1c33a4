#include "game/base/app.h"
#include "game/music/cat_note.h"
#include "game/music/second_room_board.h"
#include "game/music/second_room_cat.h"

namespace tt::game {

// The cats' sounds are registered with the app's included sounds.
void registerCatsTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<secondRoomBoard>("secondRoomBoard");
  addKeyTypes<secondRoomKeyBoard, secondRoomBoard>(types, kCatKeys, &CatKey::board);
  types.add<secondRoomCat>("secondRoomCat");
  addKeyTypes<secondRoomKeyCat, secondRoomCat>(types, kCatKeys, &CatKey::cat);
}

}  // namespace tt::game
