// content_reader.cpp — file loading and typed field reads.
#include "content/content_reader.h"

#include <cmath>
#include <fstream>
#include <utility>
#include <sstream>

#include "engine/scene/json_reader.h"

namespace df {

nlohmann::json ContentReader::LoadFile(const std::string& assetsDir, const std::string& relPath) {
  std::string text;
  if (!ReadWholeFile(assetsDir + "/" + relPath, text)) throw ContentError(relPath, "", "file is missing or unreadable");
  try {
    return ParseJson(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(relPath, "", std::string("bad JSON at byte ") + std::to_string(e.byte));
  } catch (const nlohmann::json::exception& e) {  // a number too large for a double, say
    throw ContentError(relPath, "", std::string("bad JSON: ") + e.what());
  }
}

ContentReader ContentReader::Field(const std::string& key) const {
  const std::string p = path_.empty() ? key : path_ + "." + key;
  if (!node_->is_object()) Fail("expected an object");
  auto it = node_->find(key);
  if (it == node_->end()) throw ContentError(file_, p, "missing field");
  return ContentReader(*it, file_, p);
}

ContentReader ContentReader::At(size_t index) const {
  if (!node_->is_array()) Fail("expected an array");
  const std::string p = path_ + "[" + std::to_string(index) + "]";
  if (index >= node_->size()) throw ContentError(file_, p, "missing element");
  return ContentReader((*node_)[index], file_, p);
}

size_t ContentReader::ArraySize(size_t expected) const {
  if (!node_->is_array()) Fail("expected an array");
  if (expected && node_->size() != expected)
    Fail("expected " + std::to_string(expected) + " elements, found " + std::to_string(node_->size()));
  return node_->size();
}

std::vector<std::string> ContentReader::Keys() const {
  if (!node_->is_object()) Fail("expected an object");
  std::vector<std::string> out;
  for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(it.key());
  return out;
}

int ContentReader::Int() const {
  if (!node_->is_number_integer()) Fail("expected a whole number");
  // Never a silent wrap: 4294967297 is not 1.
  if (node_->is_number_unsigned() ? !std::in_range<int>(node_->get<uint64_t>()) : !std::in_range<int>(node_->get<int64_t>()))
    Fail("whole number out of range");
  return node_->get<int>();
}
float ContentReader::Float() const {
  if (!node_->is_number()) Fail("expected a number");
  const float v = node_->get<float>();
  if (!std::isfinite(v)) Fail("number out of range");
  return v;
}
int ContentReader::Int(const std::string& key, int least, int most) const {
  const int v = Int(key);
  if (v < least || v > most)
    Field(key).Fail("must be from " + std::to_string(least) + " to " + std::to_string(most) + ", found " + std::to_string(v));
  return v;
}
bool ContentReader::Bool() const {
  if (!node_->is_boolean()) Fail("expected true or false");
  return node_->get<bool>();
}
std::string ContentReader::String() const {
  if (!node_->is_string()) Fail("expected a text");
  return node_->get<std::string>();
}
Money ContentReader::Amount() const {
  if (node_->is_number()) return Money(node_->get<double>());
  if (node_->is_string()) {
    // The game's parser turns any typo into zero; content must say what it means.
    const std::string& text = node_->get_ref<const std::string&>();
    const std::string_view all(text);
    const size_t space = all.find(' ');
    double mantissa = 0;
    bool good = Money::TryParseDouble(all.substr(0, space), mantissa);
    if (good && space != std::string_view::npos) {
      const std::string_view letters = all.substr(space + 1);
      good = !letters.empty();
      for (char c : letters) good = good && c >= 'A' && c <= 'Z';
    }
    if (good) return Money::Parse(text);
  }
  Fail("expected an amount (a number or a text such as \"1.5 A\")");
}

}  // namespace df
