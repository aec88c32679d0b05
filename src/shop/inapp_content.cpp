// inapp_content.cpp — reading and checking the offer rows.
#include <set>

#include "content/content_reader.h"
#include "engine/automation/registry.h"
#include "shop/inapp.h"

namespace df {

// Works digit by digit in a local, so "120" goes 1, 12, 120; a sign, space, comma or decimal point
// ends it with false.
bool ReadWholePrice(const std::string& label, int& out) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow.
  if (label.empty() || label.size() > 9) return false;
  int v = 0;
  for (char c : label) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

void LoadInappContent(InappContent& out, const std::string& assetsDir) {
  const std::string file = "content/inapps.json";
  const nlohmann::json doc = ContentReader::LoadFile(assetsDir, file);
  ContentReader list = ContentReader(doc, file).Field("offers");
  const size_t n = list.ArraySize();
  out.offers.clear();
  std::set<int> rows;
  for (size_t i = 0; i < n; ++i) {
    ContentReader e = list.At(i);
    Inapp a;
    a.row = e.Int("row");
    if (a.row < 0 || a.row >= kInappRows) e.Field("row").Fail("must be 0 to 9");
    // insert reports false in `second` when the row number is already in the set, which catches
    // duplicates wherever they stand in the file.
    if (!rows.insert(a.row).second) e.Field("row").Fail("row " + std::to_string(a.row) + " is given twice");
    a.engTitle = e.String("engTitle");
    a.korTitle = e.String("korTitle");
    a.engExplanation = e.String("engExplanation");
    a.korExplanation = e.String("korExplanation");
    a.sprite = e.String("sprite");
    a.korPrice = e.String("korPrice");
    a.engPrice = e.String("engPrice");
    // True for rows 1 and 6 to 9. The other rows may carry any text as their price label, and
    // `gems` is only a target for the check.
    const bool counted = a.row == kExchangeRow || a.row >= kFirstInstallRow;
    int gems = 0;
    if (counted && !ReadWholePrice(a.engPrice, gems))
      e.Field("engPrice").Fail("must be a plain whole number of gems, got \"" + a.engPrice + "\"");
    out.offers.push_back(std::move(a));
  }
  // Checked after the loop because rows may come in any order. Rows 0 and 2 to 5 may be left out.
  for (int r : {kExchangeRow, 6, 7, 8, 9})
    if (!rows.count(r)) list.Fail("no offer for row " + std::to_string(r));
}

void Inapp::Expose(Registry& r) {
  r.Struct<Inapp>("Inapp")
      .Field("row", &Inapp::row)
      .Field("engTitle", &Inapp::engTitle)
      .Field("korTitle", &Inapp::korTitle)
      .Field("engExplanation", &Inapp::engExplanation)
      .Field("korExplanation", &Inapp::korExplanation)
      .Field("sprite", &Inapp::sprite)
      .Field("korPrice", &Inapp::korPrice)
      .Field("engPrice", &Inapp::engPrice);
}

}  // namespace df
