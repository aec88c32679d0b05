// subsystem.cpp — how the board folder joins the game: its registrations,
// its content and its automation commands.
#include "game/automation.h"
#include "game/subsystems.h"

namespace df {

void ExposeBoard(Registry& /*r*/) {}
void LoadBoard(Context& /*ctx*/) {}
void CommandsBoard(Automation& /*a*/) {}

}  // namespace df
