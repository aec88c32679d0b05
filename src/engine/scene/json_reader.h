// json_reader.h — reading the game's JSON files (scenes, prefabs, content) fast.
//
// The general reader builds its tree through a character-at-a-time lexer;
// the scene files alone are half a megabyte and were a fifth of the start.
// ReadJsonQuick reads plain, valid text straight into the same tree, and
// declines whatever it does not take on (escapes other than the simple ones,
// a byte order mark, nesting deeper than 256, numbers out of a double's
// range, any fault at all); ParseJson then hands the text to the general
// reader, which gives the same tree or its own precise error. A text it
// takes gives exactly the tree the general reader gives: the same kinds of
// number (unsigned, signed, float), the same values, the last of duplicate keys.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace df {

// True with `out` set when the quick reader takes the text; false leaves `out` unspecified.
bool ReadJsonQuick(std::string_view text, nlohmann::json& out);

// The tree of the text; throws nlohmann::json::exception as nlohmann::json::parse does.
nlohmann::json ParseJson(std::string_view text);

// The whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace df
