// subsystem.cpp — how the persistence folder joins the game: its registrations,
// its content and its automation commands.
#include "game/automation.h"
#include "game/subsystems.h"
#include "persistence/save_and_load.h"

namespace df {

void ExposePersistence(Registry& r) { SaveAndLoad::Expose(r); }
void LoadPersistence(Context& /*ctx*/) {}
void CommandsPersistence(Automation& /*a*/) {}

}  // namespace df
