// content_error.h — the one error every content loader throws.
//
// A bad content file must stop the program with one line that names the file,
// the field and the index, so that whoever edits the data can fix it without a
// debugger. Loaders throw ContentError; main() prints what() and exits with 2.
#pragma once

#include <stdexcept>
#include <string>

namespace df {

class ContentError : public std::runtime_error {
 public:
  // file: path relative to the assets folder; field: dotted path with indices,
  // for example "weapons[3].abilityAmount"; what: the problem in plain words.
  ContentError(const std::string& file, const std::string& field, const std::string& what)
      : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + what) {}
};

}  // namespace df
