// subsystem.cpp — how the battle folder joins the game: its registrations,
// its content and its automation commands.
#include "game/automation.h"
#include "game/subsystems.h"

namespace df {

void ExposeBattle(Registry& /*r*/) {}
void LoadBattle(Context& /*ctx*/) {}
void CommandsBattle(Automation& /*a*/) {}

}  // namespace df
