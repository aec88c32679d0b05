// headless_host.h — a fixture for tests that play through the headless
// commands: a fresh data directory per test, a seeded Korean-language host,
// and Ok(line), which runs one command and expects a good answer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "automation/automation.h"

namespace df::testing {

class HeadlessHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = ::testing::TempDir() + "df_" + info->test_suite_name() + "_" + info->name() + "_" +
           std::to_string(::getpid());  // per process: other checkouts may test at once
    std::filesystem::remove_all(dir_);
    GameOptions o;
    o.dataDir = dir_;
    o.skipTutorial = true;
    o.seed = 1;
    o.language = "ko";
    host_ = std::make_unique<GameHost>(o);
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  Json Ok(const std::string& line) {
    const Json j = Json::parse(automation_.Execute(*host_, line));
    EXPECT_TRUE(j.value("ok", false)) << line << " -> " << j.dump();
    return j;
  }

  std::string dir_;
  std::unique_ptr<GameHost> host_;
  Automation automation_;
};

}  // namespace df::testing
