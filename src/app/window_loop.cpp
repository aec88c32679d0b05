// window_loop.cpp — the desktop frame loop: input, one frame, drawing.
//
// Real time drives the frame (the step is capped, so a stall never
// fast-forwards the battle). Minimising or hiding the window is "going to the
// background" (no frames run until it comes back), restoring it "coming
// back"; a window that only lost the focus plays on. Closing runs the exit
// path.
//
// With --script the window also runs automation commands, one per frame:
// `frames N` / `wait SECONDS` let N drawn frames pass, `screenshot FILE`
// writes the last drawn frame as PNG, everything else is the headless set.
#include "app/window_loop.h"
#include "app/process_end.h"
#include "app/window_module.h"
#include "app/window_placement.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>
#include <iostream>
#include <string>
#include <vector>

#include "engine/media/audio.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/platform.h"
#include "automation/automation.h"

namespace df {

namespace {

struct ScriptRunner {
  std::vector<std::string> lines;
  size_t next = 0;
  long long holdFrames = 0;  // drawn frames to let pass before the next command

  // Runs what is due this frame; true when the script asked to quit.
  bool Step(GameHost& host, Automation& automation, Platform& platform) {
    if (holdFrames > 0) {
      --holdFrames;
      return false;
    }
    while (next < lines.size()) {
      const std::string line = lines[next++];
      if (line.empty() || line[0] == '#') continue;
      const auto words = Automation::Split(line);
      const std::string& cmd = words[0];
      if ((cmd == "frames" || cmd == "wait") && words.size() == 2) {
        try {
          holdFrames = cmd == "frames" ? std::stoll(words[1]) : static_cast<long long>(std::stod(words[1]) * 60.0);
          std::cout << "{\"ok\":true}" << std::endl;
        } catch (...) {
          std::cout << "{\"ok\":false,\"error\":\"bad count\"}" << std::endl;
        }
        return false;
      }
      if (cmd == "screenshot" && words.size() == 2) {
        const bool ok = platform.Screenshot(words[1]);
        std::cout << (ok ? "{\"ok\":true}" : "{\"ok\":false,\"error\":\"screenshot failed\"}") << std::endl;
        continue;
      }
      std::cout << automation.Execute(host, line) << std::endl;
      if (host.quit) return true;
    }
    return false;
  }
};

// With DF_FRAME_TIMES set, the CLOCK_MONOTONIC times of the first and the last
// presented frame go to standard error, for bench/startup_ratio.py.
struct FrameTimes {
  bool on = std::getenv("DF_FRAME_TIMES") != nullptr;
  long long first = 0, last = 0;  // nanoseconds
  static long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  }
  void Presented() {
    if (!on) return;
    last = Now();
    if (!first) {
      first = last;
      std::fprintf(stderr, "df-frame first %lld\n", first);
    }
  }
  void Report() {
    if (on && last) std::fprintf(stderr, "df-frame last %lld\n", last);
    last = 0;
  }
  ~FrameTimes() { Report(); }
};

}  // namespace

int RunWindow(GameOptions options, const std::string& script) {
  options.headless = false;
  ScriptRunner runner;
  if (!script.empty()) {
    std::ifstream in(script);
    if (!in) {
      std::fprintf(stderr, "error: cannot read script %s\n", script.c_str());
      return 2;
    }
    for (std::string l; std::getline(in, l);) runner.lines.push_back(l);
  }
  // Without a display SDL may fall back to an off-screen driver and "play" invisibly.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland) && !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "demon-forge: no display found (DISPLAY is not set); run with --headless for the automation mode\n");
    return 1;
  }
  // Before the game starts, so that a missing module touches no save.
  std::string error;
  const WindowBackend* backend = LoadWindowBackend(error);
  if (!backend) {
    std::fprintf(stderr, "demon-forge: cannot load the window (%s); run with --headless for the automation mode\n",
                 error.c_str());
    return 1;
  }
  options.makeAudio = backend->makeAudio;
  GameHost host(std::move(options));
  WindowOptions wo;
  wo.softwareRenderer = std::getenv("DF_SOFTWARE_RENDERER") != nullptr;
  const std::string dataDir = host.game().ctx().dataDir;
  LoadWindowPlacement(dataDir, wo);
  std::unique_ptr<Platform> platform = backend->createPlatform(wo, host.game().ctx(), error);
  if (!platform) {
    std::fprintf(stderr, "demon-forge: cannot open the game window (%s); run with --headless for the automation mode\n",
                 error.c_str());
    return 1;
  }
  Automation automation;
  FrameTimes frameTimes;
  FramePacer pacer;
  double last = platform->NowSeconds();
  bool inBackground = false;
  for (;;) {
    PlatformEvents ev;
    const bool open = platform->Pump(host.game().scene(), ev);
    // Both flags in one poll mean the window went and came back (or came and
    // went again): the pair undoes the state it found.
    auto leave = [&] {
      if (inBackground) return;
      inBackground = true;
      host.game().Pause(true);
    };
    auto comeBack = [&] {
      if (!inBackground) return;
      inBackground = false;
      host.game().Pause(false);
    };
    if (ev.background && ev.foreground) {
      if (inBackground) {
        comeBack();
        leave();
      } else {
        leave();
        comeBack();
      }
    } else if (ev.background) {
      leave();
    } else if (ev.foreground) {
      comeBack();
    }
    if (!open || ev.quit) break;
    if (inBackground) {
      // Suspended, as a phone suspends a game in the background: no frames run,
      // so the time away is paid once, by the catch-up on return, not twice.
      platform->Render(host.game().scene());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      last = platform->NowSeconds();
      continue;
    }
    const double now = platform->NowSeconds();
    const float step = static_cast<float>(now - last);
    last = now;
    host.game().Frame(step > 0 ? step : 0.f);
    platform->Render(host.game().scene());
    frameTimes.Presented();
    if (runner.Step(host, automation, *platform) || host.game().quitRequested()) break;
    // Vsync normally paces the loop; without it (software or virtual displays), or
    // below the display's rate (the battery saver), hold to the rate.
    const int rate = FramePacer::Rate(host.game().ctx().time.targetFrameRate, platform->RefreshRate());
    const double wait = pacer.After(platform->NowSeconds(), rate);
    if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.001));
  }
  if (const auto place = platform->Placement()) SaveWindowPlacement(dataDir, *place);
  host.Finish();
  frameTimes.Report();
  // The window, its renderer and pictures and the audio device go with the
  // process: closing them first (SDL's audio close waits for its thread) only
  // delays the end.
  EndProcess(0);
}

}  // namespace df
