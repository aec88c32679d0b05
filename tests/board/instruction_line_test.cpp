// instruction_line_test.cpp — passing messages show at once and go, lasting
// ones type in (tags kept whole) and stay, and a new message stops the old typing.
#include "board_fixture.h"

namespace df::test {
namespace {

class InstructionLine : public BoardTest {
 protected:
  nlohmann::json Line() { return Run("instruction"); }
};

TEST_F(InstructionLine, PassingMessageShowsAtOnceAndFades) {
  options().ShowInstruction("가득", true);
  EXPECT_EQ(Line()["text"], "가득");
  EXPECT_TRUE(Line()["shown"]);
  EXPECT_TRUE(options().instructionAnimator->enabled());
  Seconds(1.f);
  EXPECT_TRUE(Line()["shown"]);
  Seconds(2.f);
  EXPECT_FALSE(Line()["shown"]);
}

TEST_F(InstructionLine, LastingMessageTypesInAndStays) {
  const std::string text = "새로운 아이템";  // 7 characters: 0.49 s
  options().ShowInstruction(text, false);
  EXPECT_FALSE(options().instructionAnimator->enabled());
  EXPECT_EQ(Line()["text"], "");
  Seconds(0.25f);
  const std::string part = Line()["text"];
  EXPECT_FALSE(part.empty());
  EXPECT_LT(part.size(), text.size());
  EXPECT_EQ(text.rfind(part, 0), 0u);  // a prefix, whole characters
  Seconds(0.4f);
  EXPECT_EQ(Line()["text"], text);
  Seconds(5.f);
  EXPECT_TRUE(Line()["shown"]);
  options().HideInstruction();
  EXPECT_FALSE(Line()["shown"]);
}

TEST_F(InstructionLine, TypingNeverShowsHalfATag) {
  options().ShowInstruction("<color=#ff4040ff>불</color>꽃 검", false);
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    const std::string t = Line()["text"];
    EXPECT_EQ(std::count(t.begin(), t.end(), '<'), std::count(t.begin(), t.end(), '>')) << t;
  }
  EXPECT_EQ(Line()["text"], "<color=#ff4040ff>불</color>꽃 검");
}

TEST_F(InstructionLine, NewPassingMessageStopsTheTyping) {
  options().ShowInstruction("아주 길게 천천히 쳐지는 안내 문장입니다", false);
  Seconds(0.2f);
  options().ShowInstruction("짧게", true);
  Seconds(0.5f);
  EXPECT_EQ(Line()["text"], "짧게");
}

}  // namespace
}  // namespace df::test
