// inapp.h — one row of the shop's offer list: its texts, icon and price label.
//
// Content asset (assets/content/inapps.json). Row 1 is the gem-for-gold
// exchange and rows 6 to 9 the install offers of the four sibling
// applications; for those rows `engPrice` is also the number the code uses
// (the exchange's gem price, an install offer's gem reward), so the loader
// holds it to a plain whole number.
#pragma once

#include <string>
#include <vector>

namespace df {

class Registry;

struct Inapp {
  int row = 0;                   // place in the offer list
  std::string engTitle;          // title, second text set
  std::string korTitle;          // title, Korean
  std::string engExplanation;    // description, second text set
  std::string korExplanation;    // description, Korean
  std::string sprite;            // icon picture name
  std::string korPrice;          // price label, Korean
  std::string engPrice;          // price label, second text set (a whole number on rows 1, 6–9)

  static void Expose(Registry& r);
};

inline constexpr int kInappRows = 10;       // rows 0..9 of the list
inline constexpr int kExchangeRow = 1;      // gems for gold
inline constexpr int kFirstInstallRow = 6;  // rows 6..9: sibling applications 0..3

// The label as a whole number of gems: digits only, at most nine of them.
// False (and `out` untouched) for anything else.
bool ReadWholePrice(const std::string& label, int& out);

struct InappContent {
  std::vector<Inapp> offers;  // in file order
};

// Reads and checks assets/content/inapps.json; throws ContentError.
void LoadInappContent(InappContent& out, const std::string& assetsDir);

}  // namespace df
