// automation.h — the headless command set: one command a line, one JSON line back.
//
// Answers are {"ok":true, …} or {"ok":false,"error":"…"}. A handler returns
// the fields to add to a good answer (an object, or any value, which goes
// under "value") and throws CommandError for an error answer; nothing a
// caller types can crash the process.
//
// Each game folder adds its commands in its Commands… hook (subsystems.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game.h"

namespace df {

using Json = nlohmann::json;

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Owns the running Game and can end it and start it again (relaunch).
class GameHost {
 public:
  explicit GameHost(GameOptions options);
  ~GameHost();
  Game& game() { return *game_; }
  // The exit path, then a fresh Game on the same data directory and clock.
  void Relaunch();
  // The exit path, then the store closed: what the process must do before it
  // ends (EndProcess ends it without tearing the scene down). The Game stays
  // and can still be destroyed as usual.
  void Finish();
  bool quit = false;

 private:
  void Start();  // a new Game on the options, told how ExitGame ends it
  GameOptions options_;
  std::unique_ptr<Game> game_;
};

struct CommandArgs {
  std::vector<std::string> words;  // split at spaces; "…" keeps spaces (quotes kept)
  std::string rest;                // everything after the command word, as typed
  size_t size() const { return words.size(); }
  const std::string& operator[](size_t i) const { return words.at(i); }
  int Int(size_t i) const;
  float Float(size_t i) const;
  // Throws CommandError unless between min and max words were given.
  void Expect(size_t min, size_t max, const std::string& usage) const;
};

class Automation {
 public:
  using Handler = std::function<Json(GameHost&, const CommandArgs&)>;

  Automation();
  void Add(const std::string& name, const std::string& usage, Handler handler);
  // Runs one line and returns the one-line JSON answer (no newline).
  std::string Execute(GameHost& host, const std::string& line);
  // Every command's usage line, sorted by name.
  std::vector<std::string> Usage() const;

  static std::vector<std::string> Split(const std::string& text);

 private:
  struct Entry {
    std::string usage;
    Handler handler;
  };
  std::map<std::string, Entry> commands_;
};

// Clicks the button of that scene-object name as a pointer would and runs a
// frame; {"pressed":false,"reason":…} when it is hidden, not interactable or
// out of a pointer's reach. Throws CommandError when there is no such button.
Json PressButton(GameHost& host, const std::string& name);
// Runs frames of 1/60 s; the common step of many commands.
void RunFrames(Game& game, int frames);
// What one command may run: a million frames, about 4.6 hours of play. A
// longer run is several commands, so no line can keep the caller waiting for
// hours. CheckedFrames throws CommandError naming `what` past that bound.
inline constexpr long kMaxFramesPerCommand = 1'000'000;
int CheckedFrames(double frames, const std::string& what);
// Parses a command's argument text as a JSON value, or takes it as a plain
// text. A value nested deeper than kMaxValueDepth is an error answer: reading
// and printing such a value would run out of stack.
inline constexpr int kMaxValueDepth = 64;
Json ArgumentValue(const std::string& text);

}  // namespace df
