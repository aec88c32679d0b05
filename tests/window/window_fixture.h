// window_fixture.h — shared pieces of the window tests: a dummy-driver SDL
// platform with a scene, inline pictures, and reading back our own
// screenshots (the PNG writer stores its deflate blocks uncompressed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/context.h"
#include "engine/media/picture.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"

namespace df::testing {

// Decodes a PNG written by WritePng (RGBA, stored blocks, filter 0).
inline RasterImage ReadOwnPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto be32 = [&](size_t p) {
    return (uint32_t(uint8_t(f[p])) << 24) | (uint32_t(uint8_t(f[p + 1])) << 16) | (uint32_t(uint8_t(f[p + 2])) << 8) |
           uint32_t(uint8_t(f[p + 3]));
  };
  RasterImage img;
  std::string z;
  for (size_t p = 8; p + 12 <= f.size();) {
    const uint32_t len = be32(p);
    const std::string type = f.substr(p + 4, 4);
    if (type == "IHDR") {
      img.w = static_cast<int>(be32(p + 8));
      img.h = static_cast<int>(be32(p + 12));
    } else if (type == "IDAT") {
      z += f.substr(p + 8, len);
    }
    p += 12 + len;
  }
  std::string raw;
  for (size_t p = 2; p + 5 <= z.size();) {  // after the zlib header
    const bool last = z[p] & 1;
    const size_t n = uint8_t(z[p + 1]) | (size_t(uint8_t(z[p + 2])) << 8);
    raw += z.substr(p + 5, n);
    p += 5 + n;
    if (last) break;
  }
  img.rgba.resize(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
  const size_t row = static_cast<size_t>(img.w) * 4 + 1;
  if (raw.size() < row * static_cast<size_t>(img.h)) return {};
  for (int y = 0; y < img.h; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * static_cast<size_t>(img.w)], raw.data() + row * static_cast<size_t>(y) + 1,
                row - 1);
  return img;
}

inline Picture InlinePicture(const std::string& name, const std::string& json) {
  Picture p = ParsePicture(nlohmann::json::parse(json), name + ".json");
  p.name = name;
  return p;
}

// A window on SDL's dummy video driver with software rendering: no display
// needed, identical pixels every run.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  bool Open(int w = 450, int h = 800) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.softwareRenderer = true;
    o.vsync = false;
    std::string error;
    platform = CreateSdlPlatform(o, ctx, error);
    EXPECT_NE(platform, nullptr) << error;
    return platform != nullptr;
  }

  // Pumps, renders and reads back one frame.
  RasterImage Frame() {
    PlatformEvents ev;
    platform->Pump(scene, ev);
    platform->Render(scene);
    // One file per process: CTest runs the render tests side by side.
    const std::string path = ::testing::TempDir() + "window_frame_" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(platform->Screenshot(path));
    return ReadOwnPng(path);
  }

  Context ctx;
  Scene scene{ctx};
  std::unique_ptr<Platform> platform;
};

}  // namespace df::testing
