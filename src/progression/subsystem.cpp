// subsystem.cpp — how the progression folder joins the game: its registrations,
// its content and its automation commands.
#include "automation/automation.h"
#include "game/subsystems.h"

namespace df {

void ExposeProgression(Registry& /*r*/) {}
void LoadProgression(Context& /*ctx*/) {}
void CommandsProgression(Automation& /*a*/) {}

}  // namespace df
