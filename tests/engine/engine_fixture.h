// engine_fixture.h — a context and a scene whose frames the test steps by hand,
// plus a component that records its lifecycle hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/scene/scene.h"

namespace df::testing {

class EngineTest : public ::testing::Test {
 protected:
  // Runs n frames of `step` seconds of real time each.
  void Frames(int n, float step = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) {
      ctx.time.Advance(step);
      scene.Tick();
    }
  }

  std::vector<std::string> journal;  // first: outlives the scene, whose teardown still writes to it
  Context ctx;
  Scene scene{ctx};
};

// Appends "<name>.<Hook>" to a shared journal for every lifecycle hook.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(label_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace df::testing
