// subsystem.cpp — how the shop folder joins the game: its registrations,
// its content and its automation commands.
#include "game/automation.h"
#include "game/subsystems.h"

namespace df {

void ExposeShop(Registry& /*r*/) {}
void LoadShop(Context& /*ctx*/) {}
void CommandsShop(Automation& /*a*/) {}

}  // namespace df
