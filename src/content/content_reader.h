// content_reader.h — typed reads from a content JSON file with error paths.
//
// Every read names the file and the dotted field path with indices, so a bad
// file stops the program with one line that says exactly what to fix:
//   items.json: weapons[3].abilityAmount: expected an amount
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money.h"
#include "engine/content_error.h"

namespace df {

class ContentReader {
 public:
  // Reads and parses assetsDir/relPath; throws ContentError for a missing file or bad JSON.
  static nlohmann::json LoadFile(const std::string& assetsDir, const std::string& relPath);

  ContentReader(const nlohmann::json& node, std::string file, std::string path = "")
      : node_(&node), file_(std::move(file)), path_(std::move(path)) {}

  const nlohmann::json& json() const { return *node_; }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  bool Has(const std::string& key) const { return node_->is_object() && node_->contains(key); }

  ContentReader Field(const std::string& key) const;        // must exist
  ContentReader At(size_t index) const;                     // must exist
  size_t ArraySize(size_t expected = 0) const;              // expected 0: any length
  std::vector<std::string> Keys() const;                    // object keys, in file order

  int Int() const;
  float Float() const;
  bool Bool() const;
  std::string String() const;
  Money Amount() const;  // number or text in the amount's text form ("1.5 A")

  int Int(const std::string& key) const { return Field(key).Int(); }
  // A whole number from least to most (both included); anything else is refused.
  int Int(const std::string& key, int least, int most) const;
  float Float(const std::string& key) const { return Field(key).Float(); }
  bool Bool(const std::string& key) const { return Field(key).Bool(); }
  std::string String(const std::string& key) const { return Field(key).String(); }
  Money Amount(const std::string& key) const { return Field(key).Amount(); }
  int IntOr(const std::string& key, int fallback) const { return Has(key) ? Int(key) : fallback; }
  float FloatOr(const std::string& key, float fallback) const { return Has(key) ? Float(key) : fallback; }

  [[noreturn]] void Fail(const std::string& what) const { throw ContentError(file_, path_, what); }

 private:
  const nlohmann::json* node_;
  std::string file_, path_;
};

}  // namespace df
