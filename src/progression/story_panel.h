// story_panel.h — what the opening and the ending stories share: the nine
// captions and their typing, the picture, the panel's exit and the one step
// of the shared pause a story panel holds while it shows.
#pragma once

#include <string>
#include <vector>

namespace df {

class Context;
class GameManager;
class GameObject;
class Image;

namespace story {

inline constexpr int kCaptionCount = 9;

void HoldGame(Context& ctx);     // one step up the shared pause counter
void ReleaseGame(Context& ctx);  // and back down
void ClickSound(Context& ctx);
// Picture `number` of `sprites` on `image` at its native size; out of range changes nothing.
void ShowPicture(Image* image, const std::vector<std::string>& sprites, int number);
void StopTyping(GameManager& gm);
// Shows the caption and types caption `cartoonNumber` from its first character.
void TypeCaption(GameManager& gm);
// Hides the caption, plays the panel's "exit" and takes the panel away.
void ExitPanel(GameManager& gm, GameObject* panel);
// Why a story with these pictures cannot be told, or "" when it can.
std::string CheckPictures(Context& ctx, const char* field, const std::vector<std::string>& sprites,
                          int atLeast);

}  // namespace story
}  // namespace df
