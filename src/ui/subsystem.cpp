// subsystem.cpp — how the ui folder joins the game: its registrations,
// its content and its automation commands.
#include "game/automation.h"
#include "game/subsystems.h"

namespace df {

void ExposeUi(Registry& /*r*/) {}
void LoadUi(Context& /*ctx*/) {}
void CommandsUi(Automation& /*a*/) {}

}  // namespace df
