// floating_numbers.h — where a floating number appears, so a burst of hits
// reads as separate numbers instead of one column ("2121"), and the green
// number of a heal over the demon.
#pragma once

#include <string_view>

#include "engine/math.h"

namespace df {

class Context;
class GameManager;
class GameObject;
class ObjectPooler;
struct Money;

// Numbers shown within this long of the one before continue its fan.
constexpr double kFloatingNumberBurstSeconds = 0.6;

// The offset, in reference pixels, of the n-th number of a burst from the
// spot it belongs to: alternately right and left, each one higher.
Vec2 FloatingNumberSpread(int n);
// The slot of a number shown now (game time): 0 after a pause, then 1, 2, …
int NextFloatingNumberSlot(Context& ctx);
// Sideways drift of that slot's number while it rises, reference pixels per second.
float FloatingNumberDrift(int n);

// Where a number of `text` at `scale`, about to start at `pos` (reference
// pixels), stands clear of every other number still rising: moved up a line
// at a time while it would overlap one. Numbers of enemies side by side
// otherwise ran into each other ("1616") even when each burst fanned out.
Vec2 ClearOfOtherNumbers(const ObjectPooler& pool, const GameObject* self, Vec2 pos, std::string_view text,
                         float scale);

// "+amount" in green over the demon, when a potion or a skill healed him by amount > 0.
void ShowHealNumber(GameManager& gm, const Money& amount);

}  // namespace df
