// simulate.cpp — a bot that plays the real game headless, for pacing.
//
// One process plays one strategy for a number of simulated hours on the same
// scene, code and content as a player gets, and writes one CSV row per sample.
// The bot only sees what a player sees (the answers of `battle`, `items`, the
// board summary and the shop rows' texts) and only acts through the commands a
// player's taps reach (`produce`, `category`, `merge-pair`, `automerge`,
// `side`, `press`, `buy`, `equip`, `fire`, `claim`, and leaving and coming back). What it
// records for the CSV (demon level, equipped levels) it reads with `get`, which
// no policy looks at.
//
// Strategies:
//   idle      drops in for a few minutes an hour: claims the offline gold,
//             makes the stock that built up, starts auto-merge when it is
//             ready and buys the cheapest affordable upgrade; away otherwise.
//   merger    makes, taps the making button to speed it up, merges every
//             pair and buys the cheapest affordable upgrade.
//   fighter   plays like the merger but buys the battle lines (damage,
//             health, regeneration, critical chance, damage taken) first,
//             then demon levels and skill levels, fills the skill slots and
//             fires every slot as soon as it is ready.
//   producer  plays like the merger but buys the production lines first.
//
// tools/simulate runs several of these as parallel processes and draws the plot.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "core/money.h"

namespace {

using df::Json;
using df::Money;

struct Options {
  std::string strategy = "merger";
  double hours = 8;
  uint64_t seed = 1;
  std::string out;           // the CSV ("": standard output)
  std::string dataDir;       // "": a fresh one under the temporary folder, removed at the end
  std::string assetsDir;     // "": the checkout's assets/ (another copy tries a content change)
  double sampleSeconds = 30; // simulated seconds between CSV rows
  bool progress = true;
};

[[noreturn]] void Usage(int code) {
  std::fprintf(code ? stderr : stdout,
               "usage: df_simulate --strategy idle|merger|fighter|producer [--hours H] [--seed N]\n"
               "                   [--out FILE.csv] [--data-dir DIR] [--assets DIR] [--sample SECONDS] [--quiet]\n");
  std::exit(code);
}

Money AmountOf(const Json& j) {  // a Money answer: {"value","unit","text"}
  if (!j.is_object()) return Money();
  return Money(j.value("value", 0.0), static_cast<uint32_t>(j.value("unit", 0)));
}

// A press the game refused plays the error sound.
bool RefusedBySound(const Json& sounds) { return sounds.dump().find("Error") != std::string::npos; }

// A shop row's price as the row shows it; false for "MAX" or no price.
bool PriceOf(const std::string& text, Money& out) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])))) return false;
  out = Money::Parse(text);
  return true;
}

class Bot {
 public:
  explicit Bot(const Options& o) : o_(o), host_(GameOptionsFor(o)) {}

  int Run();

 private:
  static df::GameOptions GameOptionsFor(const Options& o) {
    df::GameOptions g;
    g.headless = true;
    g.dataDir = o.dataDir;
    g.skipTutorial = true;
    g.assetsDir = o.assetsDir;
    g.cloudDir = o.dataDir + "/cloud";
    g.language = "ko";
    g.seed = o.seed;
    return g;
  }

  Json Do(const std::string& line) {
    const std::string answer = automation_.Execute(host_, line);
    if (trace_) std::fprintf(stderr, "> %s\n< %s\n", line.c_str(), answer.c_str());
    Json j = Json::parse(answer);
    if (!j.value("ok", false)) lastError_ = j.value("error", std::string("?"));
    // A panel over the button (a new item's info, an offer): close it as a
    // player would, then tap again.
    const std::string reason = j.value("reason", std::string());
    if (reason.rfind("covered by ", 0) == 0 && depth_ < 2) {
      ++depth_;
      const bool closed = Dismiss(reason.substr(11));
      if (closed) j = Do(line);
      --depth_;
    }
    return j;
  }
  bool Dismiss(const std::string& panel) {
    static const std::map<std::string, std::string> kClose{
        {"ItemInfoPanel", "press ItemInfoConfirmButton"}, {"InfoBox", "press ItemInfoConfirmButton"},
              {"AutoMergeReloadPanel", "press AutoMergeReloadNoButton"},
        {"InitGetGoldPanel", "claim plain"},                    {"AdChestPanel", "claim plain"},
        {"EndingCartoonPanel", "tap"}, {"RankPanel", "press RankCloseButton"}, {"ReviewPanel", "press ReviewNoButton"}, {"ReviewBox", "press ReviewNoButton"},
                        {"CloudPanel", "press CloudExitButton"}};
    const auto it = kClose.find(panel);
    if (it == kClose.end()) {
      // The stage change's fade passes by itself.
      if (panel != "FadeInOut" && unknownPanels_.insert(panel).second) std::fprintf(stderr, "simulate: no way known to close %s\n", panel.c_str());
      return false;
    }
    return Pressed(Do(it->second));
  }
  bool Pressed(const Json& j) const { return j.value("ok", false) && j.value("pressed", false); }

  void Observe();           // reads `battle`; counts deaths and farthest-stage changes
  void Step(double seconds);  // lets play run, stopping at a death to count it
  void Sample(bool force);
  // The policy's moves.
  void MakeAndMerge(int extraTaps);
  void MergeAll();
  void AutoMergeIfReady();
  int BuyAffordable(int maxBuys);
  bool BuyCheapest(const std::vector<std::pair<int, int>>& rows, const std::vector<int>& order);
  void Away(double seconds);
  void SkillShop();   // the fighter's demon levels, skill levels and slots
  void FireReady();   // fires every slot that is ready
  void TapStory();    // taps on through the ending's pictures

  Options o_;
  df::GameHost host_;
  df::Automation automation_;
  std::FILE* csv_ = nullptr;
  bool trace_ = std::getenv("DF_SIMULATE_TRACE") != nullptr;  // every command and answer on stderr

  Json battle_;
  double play_ = 0;        // seconds of play: the battle's clock
  double lastClock_ = 0;   // the battle's clock at the last look
  double away_ = 0;        // seconds spent away
  double nextSample_ = 0;
  double lastProgress_ = -1;
  int stage_ = 0, farthest_ = 0, deaths_ = 0, purchases_ = 0;
  int clearedDeaths_ = 0;  // deaths on a stage below the farthest one, counted at the death
  bool dead_ = false;
  Money gold_;
  long gems_ = 0;
  std::string lastError_;
  int depth_ = 0;
  std::set<std::string> unknownPanels_;
  // Which rows are paid in gems: the row's price icon, learned from the
  // first press of each row (its answer tells the currency as the icon does).
  std::map<std::pair<int, int>, bool> gemRow_;
  int produceTurn_ = 0;
};

void Bot::Observe() {
  battle_ = Do("battle");
  const int stage = battle_.value("stage", 0);
  stage_ = stage;
  const int farthestBefore = farthest_;
  farthest_ = battle_.value("farthestStage", 0);
  gold_ = AmountOf(battle_["gold"]);
  gems_ = battle_.value("gems", 0L);
  // Play time is the battle's clock, counted in steps so that a new cycle's
  // clock starting again never turns it back.
  const double clock = battle_.value("time", lastClock_);
  if (clock > lastClock_) play_ += clock - lastClock_;
  lastClock_ = clock;
  const bool dead = battle_.value("playerDead", false);
  // The final boss's fall also stops the battle, with the stage already moved
  // on to the next cycle: that is the ending, not a death.
  if (dead && !dead_ && farthest_ <= farthestBefore) {
    ++deaths_;
    if (stage < farthest_) ++clearedDeaths_;
  }
  dead_ = dead;
}

void Bot::Step(double seconds) {
  // Stops early at a death, so no death between two looks goes uncounted.
  const double before = play_;
  Do(std::string(dead_ ? "battle-until alive " : "battle-until dead ") + std::to_string(seconds));
  Observe();
  // A panel that stops the game (one the bot cannot close) holds the battle's
  // clock; the player's time passes all the same, so the run still ends.
  if (play_ - before < seconds / 4) play_ = before + seconds;
}

void Bot::Sample(bool force) {
  const double t = play_ + away_;
  if (!force && t < nextSample_) return;
  nextSample_ = t + o_.sampleSeconds;
  const Json eq = Do("get DataManager.currentEquippedItemNumber")["value"];
  const int demon = Do("get DataManager.demonLevel").value("value", 0);
  Money g = gold_;
  const double log10gold = g.value > 0 ? std::log10(g.value) + 3.0 * g.unit : 0.0;
  std::fprintf(csv_, "%.1f,%.1f,%s,%d,%d,%d,%.4f,\"%s\",%ld,%d,%d,%d,%d,%d,%d,%d\n", t, play_, o_.strategy.c_str(),
               stage_ + 1, farthest_ + 1, dead_ ? 1 : 0, log10gold, g.ToString().c_str(), gems_, demon,
               eq.is_array() && eq.size() > 0 ? eq[0].get<int>() : -1,
               eq.is_array() && eq.size() > 1 ? eq[1].get<int>() : -1,
               eq.is_array() && eq.size() > 2 ? eq[2].get<int>() : -1, deaths_, purchases_,
               clearedDeaths_);
  std::fflush(csv_);
}

// Produces onto the boards in turn (weapons twice as often: they set the
// damage), tapping the making button `extraTaps` more times with no stock to
// speed the timer up, then merges every pair.
void Bot::MakeAndMerge(int extraTaps) {
  static constexpr std::array<int, 4> kTurn{0, 1, 0, 2};
  Json board = Do("produce");  // on the shown board; also tells the stock
  for (int guard = 0; guard < 64 && board.value("ok", false); ++guard) {
    const int stock = board.value("stock", 0);
    const int countMax = board.value("countMax", 0);
    const Json& counts = board["counts"];
    if (stock <= 0) {
      if (extraTaps-- <= 0) break;
      board = Do("produce");
      continue;
    }
    int want = -1;
    for (int k = 0; k < 4 && want < 0; ++k) {
      const int c = kTurn[static_cast<size_t>((produceTurn_ + k) % 4)];
      if (counts.is_array() && counts[static_cast<size_t>(c)].get<int>() < countMax) want = c;
    }
    if (want < 0) break;  // every board full: merging makes room
    ++produceTurn_;
    if (board.value("category", -1) != want) board = Do("category " + std::to_string(want));
    board = Do("produce");
  }
  MergeAll();
}

void Bot::MergeAll() {
  const Json items = Do("items")["items"];
  std::array<std::map<int, int>, 3> levels;
  if (items.is_array())
    for (const Json& it : items) levels[static_cast<size_t>(it.value("category", 0) % 3)][it.value("level", 0)]++;
  for (int c = 0; c < 3; ++c) {
    auto& lv = levels[static_cast<size_t>(c)];
    bool shown = false;
    for (int guard = 0; guard < 64; ++guard) {
      auto pair = std::find_if(lv.begin(), lv.end(), [](const auto& e) { return e.second >= 2; });
      if (pair == lv.end()) break;
      if (!shown) {
        const Json tab = Do("category " + std::to_string(c));
        if (tab.value("category", -1) != c) break;  // auto-merge holds the tabs
        shown = true;
      }
      const Json m = Do("merge-pair " + std::to_string(c) + " " + std::to_string(pair->first));
      if (!m.value("merged", false)) break;
      pair->second -= 2;
      lv[pair->first + 1] += 1;
    }
  }
}

void Bot::AutoMergeIfReady() {
  // What the button shows: its ring (the recharge) and its running time.
  const double cool = Do("get DataManager.currentAutoMergeCoolTime").value("value", 1.0);
  const double left = Do("get DataManager.autoMergeTimer").value("value", 1.0);
  if (cool <= 0 && left <= 0) Do("automerge");
}

// Rows as (list, row): list 0 production (UpgradeCategory0), 1 character (UpgradeCategory1).
bool Bot::BuyCheapest(const std::vector<std::pair<int, int>>& rows, const std::vector<int>& order) {
  struct Offer {
    int list, row;
    Money price;
    bool gems;
  };
  std::vector<Offer> offers;
  for (int list = 0; list < 2; ++list) {
    const Json p = Do(std::string("panel ") + (list == 0 ? "MakingUpgradePanel" : "CharacterUpgradePanel"));
    if (!p.value("ok", false)) continue;
    for (const Json& t : p["texts"]) {
      const std::string name = t.value("name", std::string());
      const std::string prefix = list == 0 ? "MakingUpgradePrice" : "UpgradePrice";
      if (name.rfind(prefix, 0) != 0) continue;
      const int row = std::atoi(name.c_str() + prefix.size());
      if (std::find(rows.begin(), rows.end(), std::make_pair(list, row)) == rows.end()) continue;
      Money price;
      if (!PriceOf(t.value("text", std::string()), price)) continue;
      const auto g = gemRow_.find({list, row});
      const bool gems = g != gemRow_.end() && g->second;
      const bool affordable = gems ? static_cast<double>(price) <= static_cast<double>(gems_) : price <= gold_;
      if (affordable) offers.push_back({list, row, price, gems});
    }
  }
  if (offers.empty()) return false;
  // Gem rows never compete with gold rows on price: the cheapest gold row, unless
  // only gem rows are affordable; the order's earlier groups first.
  auto rank = [&](const Offer& a) {
    const auto it = std::find(order.begin(), order.end(), a.list * 10 + a.row);
    return it == order.end() ? static_cast<int>(order.size()) : static_cast<int>(it - order.begin());
  };
  std::sort(offers.begin(), offers.end(), [&](const Offer& a, const Offer& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (a.gems != b.gems) return !a.gems;
    return a.price < b.price;
  });
  const Offer& best = offers.front();
  if (!Pressed(Do("press UpgradeCategory" + std::to_string(best.list)))) {
    // already on that list: the tab press is refused or harmless
  }
  const Json r = Do(std::string("buy ") + (best.list == 0 ? "making " : "upgrade ") + std::to_string(best.row));
  const bool wasGems = !r.value("goldPrice", true);
  const bool knew = gemRow_.count({best.list, best.row}) > 0;
  gemRow_[{best.list, best.row}] = wasGems;
  gold_ = AmountOf(r["gold"]);
  gems_ = r.value("gems", gems_);
  if (!Pressed(r)) return false;
  const bool refused = RefusedBySound(Do("sounds")["sounds"]);
  if (refused) return !knew && wasGems;  // learnt the row is a gem row: look again
  ++purchases_;
  return true;
}

int Bot::BuyAffordable(int maxBuys) {
  std::vector<std::pair<int, int>> rows;
  for (int r = 0; r < 5; ++r) rows.push_back({0, r});
  for (int r = 0; r < 7; ++r) rows.push_back({1, r});
  std::vector<int> order;  // list * 10 + row, favoured first; the rest by price
  if (o_.strategy == "fighter") order = {10, 11, 12, 13, 14};
  else if (o_.strategy == "producer") order = {0, 1, 2, 3, 4};
  const Json side = Do("side upgrade");
  if (side.value("side", std::string()) != "upgrade") return 0;  // auto-merge holds the side
  Do("sounds");
  int bought = 0;
  for (int i = 0; i < maxBuys; ++i) {
    const int before = purchases_;
    if (!BuyCheapest(rows, order)) break;
    if (purchases_ > before) ++bought;
    Do("sounds");
  }
  if (o_.strategy == "fighter") SkillShop();
  Do("side making");
  return bought;
}

void Bot::SkillShop() {
  if (!Pressed(Do("press UpgradeCategory2"))) return;
  Do("sounds");
  // The demon's level-up row shows its price; each level teaches a skill.
  const Json panel = Do("panel SkillPanel");
  for (const Json& t : panel["texts"]) {
    Money price;
    if (t.value("name", std::string()) == "DemonPriceText" && PriceOf(t.value("text", std::string()), price) &&
        price <= gold_) {
      const Json r = Do("buy demon");
      if (Pressed(r) && !RefusedBySound(Do("sounds")["sounds"])) ++purchases_;
      gold_ = AmountOf(r["gold"]);
      break;
    }
  }
  Json sk = Do("skills");
  // Level the learned skills, lowest first, until the gold says no.
  std::vector<std::pair<int, int>> learned;  // (level, skill)
  const Json& list = sk["skills"];
  for (size_t n = 0; n < list.size(); ++n)
    if (list[n].value("learned", false)) learned.push_back({list[n].value("level", 0), static_cast<int>(n)});
  std::sort(learned.begin(), learned.end());
  for (int i = 0; i < 3 && !learned.empty(); ++i) {
    auto& [level, skill] = learned.front();
    const Json r = Do("buy skill " + std::to_string(skill));
    if (!Pressed(r) || RefusedBySound(Do("sounds")["sounds"])) break;
    ++purchases_;
    ++level;
    std::sort(learned.begin(), learned.end());
    sk = r;
  }
  // Fill empty slots with learned skills not yet in a slot.
  std::set<int> inSlots;
  std::vector<int> empty;
  for (size_t i = 0; i < sk["slots"].size(); ++i) {
    const int k = sk["slots"][i].value("skill", -1);
    if (k < 0) empty.push_back(static_cast<int>(i));
    else inSlots.insert(k);
  }
  for (const auto& [level, skill] : learned) {
    if (empty.empty()) break;
    if (inSlots.count(skill)) continue;
    const Json r = Do("equip " + std::to_string(skill) + " " + std::to_string(empty.front()));
    if (r.value("ok", false) && r["slots"].is_array() &&
        r["slots"][static_cast<size_t>(empty.front())].value("skill", -1) == skill)
      empty.erase(empty.begin());
  }
}

void Bot::FireReady() {
  const Json sk = Do("skills");
  if (!sk["slots"].is_array()) return;
  for (size_t i = 0; i < sk["slots"].size(); ++i)
    if (sk["slots"][i].value("ready", false) && sk["slots"][i].value("skill", -1) >= 0) Do("fire " + std::to_string(i));
}

// The final boss's fall leaves the demon down while the ending's pictures show
// and wait for a tap each; no other press reaches the bot then, so it looks.
void Bot::TapStory() {
  for (int guard = 0; guard < 16 && Do("story").value("shown", false); ++guard)
    if (!Pressed(Do("tap"))) break;
}

void Bot::Away(double seconds) {
  Do("background");
  Do("clock +" + std::to_string(static_cast<long long>(seconds)));
  Do("foreground");
  away_ += seconds;
  Do("claim plain");  // the offline gold's panel, when there is gold to claim
  Observe();
}

int Bot::Run() {
  csv_ = o_.out.empty() ? stdout : std::fopen(o_.out.c_str(), "w");
  if (!csv_) {
    std::fprintf(stderr, "error: cannot write %s\n", o_.out.c_str());
    return 2;
  }
  std::fprintf(csv_, "seconds,play_seconds,strategy,stage,farthest_stage,dead,log10_gold,gold,gems,demon_level,"
                     "weapon_level,shield_level,potion_level,deaths,purchases,cleared_stage_deaths\n");
  const double end = o_.hours * 3600.0;
  const bool idle = o_.strategy == "idle";
  const int taps = o_.strategy == "idle" ? 0 : 4;
  constexpr double kTick = 2.0;       // seconds of play between two looks
  constexpr double kVisit = 300.0;    // the idle player's visit, every hour
  double visitStart = 0;
  Observe();
  Sample(true);
  for (int tick = 0; play_ + away_ < end; ++tick) {
    if (!dead_) {
      if (idle) {
        if (tick % 15 == 0) {
          MakeAndMerge(0);
          AutoMergeIfReady();
          BuyAffordable(20);
        }
      } else {
        MakeAndMerge(taps);
        if (o_.strategy == "fighter") FireReady();
        if (tick % 5 == 0) AutoMergeIfReady();
        if (tick % 5 == 0) BuyAffordable(4);
      }
    } else {
      TapStory();
    }
    Step(kTick);
    Sample(false);
    if (idle && play_ - visitStart >= kVisit && play_ + away_ < end) {
      Away(std::min(3600.0 - kVisit, end - play_ - away_));
      visitStart = play_;
      Sample(true);
    }
    const double t = play_ + away_;
    if (o_.progress && (t - lastProgress_ >= 600 || t >= end)) {
      lastProgress_ = t;
      std::fprintf(stderr, "\r%-8s seed %llu  %6.2f / %.2f h  stage %d (farthest %d)  deaths %d  bought %d   ",
                   o_.strategy.c_str(), static_cast<unsigned long long>(o_.seed), t / 3600.0, o_.hours, stage_ + 1,
                   farthest_ + 1, deaths_, purchases_);
    }
  }
  Sample(true);
  if (o_.progress) std::fprintf(stderr, "\n");
  if (csv_ != stdout) std::fclose(csv_);
  host_.game().Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(2);
      return argv[++i];
    };
    try {
      if (a == "--strategy") o.strategy = value();
      else if (a == "--hours") o.hours = std::stod(value());
      else if (a == "--seed") o.seed = std::stoull(value());
      else if (a == "--out") o.out = value();
      else if (a == "--data-dir") o.dataDir = value();
      else if (a == "--assets") o.assetsDir = value();
      else if (a == "--sample") o.sampleSeconds = std::stod(value());
      else if (a == "--quiet") o.progress = false;
      else if (a == "--help" || a == "-h") Usage(0);
      else Usage(2);
    } catch (const std::exception&) {
      std::fprintf(stderr, "error: %s takes a number\n", a.c_str());
      return 2;
    }
  }
  if (o.strategy != "idle" && o.strategy != "merger" && o.strategy != "fighter" && o.strategy != "producer") {
    std::fprintf(stderr, "error: unknown strategy %s\n", o.strategy.c_str());
    return 2;
  }
  if (!(o.hours > 0) || !(o.sampleSeconds > 0)) {
    std::fprintf(stderr, "error: --hours and --sample must be above 0\n");
    return 2;
  }
  bool ownDir = false;
  if (o.dataDir.empty()) {
    o.dataDir = (std::filesystem::temp_directory_path() /
                 ("df-simulate-" + o.strategy + "-" + std::to_string(o.seed) + "-" + std::to_string(::getpid())))
                    .string();
    std::filesystem::remove_all(o.dataDir);
    ownDir = true;
  }
  int rc = 2;
  try {
    Bot bot(o);
    rc = bot.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
  }
  if (ownDir) std::filesystem::remove_all(o.dataDir);
  return rc;
}
