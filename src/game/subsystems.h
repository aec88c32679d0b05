// subsystems.h — the hooks through which each game folder joins the game.
//
// Each folder defines its three functions in its own subsystem.cpp:
//   Expose…   registers its components and assets (each class's own Expose)
//   Load…     reads and validates its content files (throws ContentError)
//   Commands… adds its headless automation commands
// The bootstrap calls them in the order of the table in game.cpp.
#pragma once

namespace df {

class Registry;
class Context;
class Automation;

#define DF_SUBSYSTEM(Name)               \
  void Expose##Name(Registry& r);        \
  void Load##Name(Context& ctx);         \
  void Commands##Name(Automation& a);

DF_SUBSYSTEM(Core)
DF_SUBSYSTEM(Board)
DF_SUBSYSTEM(Battle)
DF_SUBSYSTEM(Shop)
DF_SUBSYSTEM(Persistence)
DF_SUBSYSTEM(Progression)
DF_SUBSYSTEM(Ui)
DF_SUBSYSTEM(Services)

#undef DF_SUBSYSTEM

}  // namespace df
