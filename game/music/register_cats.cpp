#include "game/app/app.h"
#include "game/music/cat_note.h"
#include "game/music/second_room_board.h"
#include "game/music/second_room_cat.h"

namespace tt::game {

// The cats' sounds are registered with the app's included sounds.
void registerCatsTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<secondRoomBoard>("secondRoomBoard");
  types.add<secondRoomBoardFirst, secondRoomBoard>("secondRoomBoardFirst");
  types.add<secondRoomBoardSecond, secondRoomBoard>("secondRoomBoardSecond");
  types.add<secondRoomBoardThird, secondRoomBoard>("secondRoomBoardThird");
  types.add<secondRoomBoardFourth, secondRoomBoard>("secondRoomBoardFourth");
  types.add<secondRoomBoardFifth, secondRoomBoard>("secondRoomBoardFifth");
  types.add<secondRoomBoardSixth, secondRoomBoard>("secondRoomBoardSixth");
  types.add<secondRoomBoardSeventh, secondRoomBoard>("secondRoomBoardSeventh");
  types.add<secondRoomBoardEighth, secondRoomBoard>("secondRoomBoardEighth");
  types.add<secondRoomCat>("secondRoomCat");
  types.add<secondRoomCatFirst, secondRoomCat>("secondRoomCatFirst");
  types.add<secondRoomCatSecond, secondRoomCat>("secondRoomCatSecond");
  types.add<secondRoomCatThird, secondRoomCat>("secondRoomCatThird");
  types.add<secondRoomCatFourth, secondRoomCat>("secondRoomCatFourth");
  types.add<secondRoomCatFifth, secondRoomCat>("secondRoomCatFifth");
  types.add<secondRoomCatSixth, secondRoomCat>("secondRoomCatSixth");
  types.add<secondRoomCatSeventh, secondRoomCat>("secondRoomCatSeventh");
  types.add<secondRoomCatEighth, secondRoomCat>("secondRoomCatEighth");
}

}  // namespace tt::game
