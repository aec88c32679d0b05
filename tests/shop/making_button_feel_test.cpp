// making_button_feel_test.cpp — a speed-up tap on the making button shows what
// it gained, in the words of each text set, and the words leave again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "automation/automation.h"

namespace df::test {

TEST(MakingButtonFeel, ASpeedUpTapShowsItsGainInEachTextSet) {
  for (const auto& [lang, words] : {std::pair{"ko", "-1초"}, std::pair{"zh", "-1秒"}}) {
    const std::string dir = ::testing::TempDir() + "df_gain_" + lang + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    {
      GameOptions o;
      o.dataDir = dir;
      o.seed = 1;
      o.language = lang;
      o.skipTutorial = true;
      GameHost host(o);
      Automation a;
      auto run = [&](const std::string& line) { return Json::parse(a.Execute(host, line)); };
      run("frames 1");
      for (int i = 0; i < 8 && run("produce")["stock"] != 0; ++i) {
      }
      EXPECT_FALSE(run("panel SpeedUpGainText")["shown"].get<bool>()) << lang << ": a production shows no gain";
      run("produce");  // no stock: the tap speeds the timer up
      const Json gain = run("panel SpeedUpGainText");
      EXPECT_TRUE(gain["shown"].get<bool>()) << lang;
      EXPECT_EQ(gain["texts"][0]["text"], words) << lang;
      run("wait 1");
      EXPECT_FALSE(run("panel SpeedUpGainText")["shown"].get<bool>()) << lang;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace df::test
