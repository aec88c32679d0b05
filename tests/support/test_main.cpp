// test_main.cpp — the entry of every test program. It sets the environment the
// tests share before GoogleTest runs them: ctest cannot hand over more than one
// variable through gtest_discover_tests (it splits the list into separate
// properties), and a test run straight from the build folder needs the same.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // no test plays sound on the machine's device
  ::setenv("DF_BINARY_DIR", DF_TEST_BINARY_DIR, 0);  // where the game binary is, for tests that start it
  // Tests never read or fill a player's media cache.
  ::setenv("XDG_CACHE_HOME", DF_TEST_BINARY_DIR "/test-cache", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
