// whole_file.h — writing a file whole or not at all.
//
// The text goes to a temporary file beside the target (created afresh, never
// through a link), which is then renamed over the target: a reader, or the
// next start after a crash, sees the old file or the new one, never half.
#pragma once

#include <string>
#include <string_view>

namespace df {

enum class Durability {
  Flushed,  // on the disk before the call returns (the file and its folder)
  Cached,   // left to the system's cache; a power cut may lose it, never mix it
};

// False, with why, when the file cannot be written; the target is then as it was.
bool WriteFileWhole(const std::string& path, std::string_view text, Durability durability, std::string* why);

}  // namespace df
