// save_keeping_commands.h — the headless commands of the player's own copies
// of their game: export FILE, import FILE, backups.
#pragma once

namespace df {

class Automation;

void CommandsSaveKeeping(Automation& a);

}  // namespace df
