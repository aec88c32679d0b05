// automation.cpp — the command table, the host, and the line protocol.
#include "automation/automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/store/clock.h"
#include "engine/content_error.h"
#include "game/subsystems.h"
#include "persistence/save_and_load.h"

namespace df {

namespace {
// A stand-in clock reading the machine's clocks at its start, moved only by
// hand: `clock +N` between a quit and a relaunch is then time spent away, and
// stamps left by earlier runs still compare on the real boot clock.
std::shared_ptr<Clock> HeadlessClock() {
  const SystemClock real;
  auto fake = std::make_shared<FakeClock>(real.WallUnixNanos(), real.BootId());
  const double behind = static_cast<double>(real.BootNanos() - fake->BootNanos()) / 1e9;
  if (behind > 0) {  // bring the boot clock to the machine's without moving the wall
    fake->Advance(behind);
    fake->AdvanceWallOnly(-behind);
  }
  return fake;
}
}  // namespace

GameHost::GameHost(GameOptions options) : options_(std::move(options)) {
  // Kept in the options, so a relaunched Game runs on the same clock.
  if (options_.headless && !options_.clock) options_.clock = HeadlessClock();
  Start();
}

GameHost::~GameHost() = default;

void GameHost::Start() {
  game_ = std::make_unique<Game>(options_);
  // ExitGame (the option panel's exit, the end of a cloud load) ends the run.
  game_->ctx().Get<PersistenceStatics>().quitApplication = [this] {
    game_->RequestQuit();
    quit = true;
  };
}

void GameHost::Relaunch() {
  game_->Quit();
  game_.reset();
  quit = false;
  Start();
}

void GameHost::Finish() {
  // After ExitGame (quit already set) everything is written.
  if (!quit) game_->Quit();
  quit = true;
  SaveAndLoad::CloseStore(game_->ctx());
}

int CommandArgs::Int(size_t i) const {
  if (i >= words.size()) throw CommandError("missing argument " + std::to_string(i + 1));
  int v = 0;
  const std::string& s = words[i];
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) throw CommandError("not a whole number: " + s);
  return v;
}

float CommandArgs::Float(size_t i) const {
  if (i >= words.size()) throw CommandError("missing argument " + std::to_string(i + 1));
  float v = 0;
  const std::string& s = words[i];
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // "nan" and "inf" read as floats but are no coordinate or duration.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) throw CommandError("not a number: " + s);
  return v;
}

void CommandArgs::Expect(size_t min, size_t max, const std::string& usage) const {
  if (words.size() < min || words.size() > max) throw CommandError("usage: " + usage);
}

std::vector<std::string> Automation::Split(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string w;
    if (text[i] == '"') {
      const size_t close = text.find('"', i + 1);
      const size_t end = close == std::string::npos ? text.size() : close + 1;
      w = text.substr(i, end - i);
      i = end;
    } else {
      const size_t end = text.find_first_of(" \t", i);
      w = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? text.size() : end;
    }
    out.push_back(std::move(w));
  }
  return out;
}

namespace {
// The deepest nesting of arrays and objects in a JSON text, brackets inside
// strings not counted. Malformed text may give any figure; it reads as a text.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

int CheckedFrames(double frames, const std::string& what) {
  if (!(frames >= 0)) throw CommandError(what + " must not be negative");
  if (frames > static_cast<double>(kMaxFramesPerCommand))
    throw CommandError(what + " is at most " + std::to_string(kMaxFramesPerCommand) +
                       " frames a command (about 4.6 hours of play); split longer runs");
  return static_cast<int>(frames);
}

Json ArgumentValue(const std::string& text) {
  if (NestingDepth(text) > kMaxValueDepth)
    throw CommandError("value nested more than " + std::to_string(kMaxValueDepth) + " deep");
  try {
    return Json::parse(text);
  } catch (...) {
    return Json(text);
  }
}

void RunFrames(Game& game, int frames) {
  for (int i = 0; i < frames && !game.quitRequested(); ++i) game.Frame(1.f / 60.f);
}

Automation::Automation() {
  CommandsCore(*this);
  CommandsBoard(*this);
  CommandsBattle(*this);
  CommandsShop(*this);
  CommandsPersistence(*this);
  CommandsProgression(*this);
  CommandsUi(*this);
  CommandsServices(*this);
  Add("help", "help", [this](GameHost&, const CommandArgs&) { return Json{{"commands", Usage()}}; });
}

void Automation::Add(const std::string& name, const std::string& usage, Handler handler) {
  commands_[name] = {usage, std::move(handler)};
}

std::vector<std::string> Automation::Usage() const {
  std::vector<std::string> out;
  for (auto& [name, e] : commands_) out.push_back(e.usage);
  return out;
}

std::string Automation::Execute(GameHost& host, const std::string& rawLine) {
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
  Json answer;
  try {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) throw CommandError("empty command");
    const size_t end = line.find_first_of(" \t", start);
    const std::string name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    CommandArgs args;
    if (end != std::string::npos) {
      const size_t restStart = line.find_first_not_of(" \t", end);
      if (restStart != std::string::npos) args.rest = line.substr(restStart);
    }
    args.words = Split(args.rest);
    auto it = commands_.find(name);
    if (it == commands_.end()) throw CommandError("unknown command '" + name + "' (try help)");
    Json result = it->second.handler(host, args);
    answer = Json{{"ok", true}};
    if (result.is_object()) {
      for (auto r = result.begin(); r != result.end(); ++r) answer[r.key()] = r.value();
    } else if (!result.is_null()) {
      answer["value"] = result;
    }
  } catch (const CommandError& e) {
    answer = Json{{"ok", false}, {"error", e.what()}};
  } catch (const ContentError& e) {
    answer = Json{{"ok", false}, {"error", std::string("content: ") + e.what()}};
  } catch (const std::exception& e) {
    answer = Json{{"ok", false}, {"error", e.what()}};
  }
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace df
