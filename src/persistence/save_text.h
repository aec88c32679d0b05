// save_text.h — the text forms of the values the save string carries.
//
// They are the forms the game has always written, so that old saves and
// cloud copies stay readable: ints in decimal, floats as the single-precision
// "general" text of seven significant digits (0.7, 3600, 1.234568E+07,
// 1E-05; a value that is not finite as 0), booleans as "True"/"False". The readers accept what that platform's
// parsers accepted (surrounding blanks, a leading sign, any letter case for
// booleans) and refuse the rest, non-finite floats included: an infinity or
// NaN loaded into a cooldown or a volume would break play.
#pragma once

#include <string>
#include <string_view>

namespace df {

void AppendIntText(std::string& out, int value);
void AppendFloatText(std::string& out, float value);
inline void AppendBoolText(std::string& out, bool value) { out += value ? "True" : "False"; }
std::string FloatText(float value);

// Each returns false (leaving `out` alone) when the text is not a value of its kind.
bool ParseIntText(std::string_view text, int& out);
bool ParseFloatText(std::string_view text, float& out);
bool ParseBoolText(std::string_view text, bool& out);

}  // namespace df
