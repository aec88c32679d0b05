// merge_moment.h — how a merge that brings a new best item looks: a small
// flash flies from the merge spot on the board to the demon's hand that now
// holds the item, then the new-item panel pops in (it grows from a little
// smaller with a slight overshoot while it fades in) with its sunburst
// turning behind the item until the panel is closed.
//
// Only the look: the panel is shown, filled and closed by the shop as before;
// this only animates scale, alpha and rotation, in real time, so a paused
// game still shows it.
#pragma once

#include "engine/math.h"

namespace df {

class ShopManager;

namespace merge_moment {

constexpr float kFlashSeconds = 0.35f;     // board to hand
constexpr float kFlashBurstSeconds = 0.2f;  // the flash opens and fades at the hand
constexpr float kPanelDelaySeconds = 0.2f;  // the panel starts while the flash arrives
constexpr float kPanelPopSeconds = 0.3f;
constexpr float kPanelStartScale = 0.6f;
constexpr float kSunburstTurnSeconds = 8.f;  // one full turn

// A flash from `from` (world) to the hand holding `category`'s item.
void FlashToHand(ShopManager& shop, int category, Vec2 from);
// Pops the information panel in (after `delay` s) and sets its sunburst turning.
void PopInPanel(ShopManager& shop, float delay);
// Stops the sunburst (the panel was closed).
void StopSunburst(ShopManager& shop);

}  // namespace merge_moment
}  // namespace df
