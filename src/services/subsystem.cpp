// subsystem.cpp — how the services folder joins the game: its registrations,
// its content and its automation commands.
#include "automation/automation.h"
#include "game/subsystems.h"
#include "services/ads_manager.h"

namespace df {

void ExposeServices(Registry& r) { AdsManager::Expose(r); }
void LoadServices(Context& /*ctx*/) {}
void CommandsServices(Automation& /*a*/) {}

}  // namespace df
