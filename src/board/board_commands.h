// board_commands.h — what the board's, the shop's and the interface's
// headless commands share: finding the shop and pressing a button the way a
// pointer would.
#pragma once

#include <string>

#include "game/automation.h"

namespace df {

class ShopManager;

// The scene's shop controller; CommandError when the scene has none.
ShopManager& ShopOf(GameHost& h);
// Presses a button by scene-object name through the pointer path (or a direct
// click when something covers it), then runs one frame. {"pressed":…[,"reason":…]}.
Json PressButtonNamed(GameHost& h, const std::string& name);
// Board counts, stock and the shown category, for command answers.
Json BoardSummary(GameHost& h);

}  // namespace df
