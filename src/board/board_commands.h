// board_commands.h — what the board's, the shop's and the interface's
// headless commands share: finding the shop and summing up the boards.
// (Buttons are pressed with the foundation's PressButton.)
#pragma once

#include <string>

#include "automation/automation.h"

namespace df {

class ShopManager;

// The scene's shop controller; CommandError when the scene has none.
ShopManager& ShopOf(GameHost& h);
// Board counts, stock and the shown category, for command answers.
Json BoardSummary(GameHost& h);

}  // namespace df
