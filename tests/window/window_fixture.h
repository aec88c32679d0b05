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
#include <png.h>

#include "engine/context.h"
#include "engine/media/picture.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"

namespace df::testing {

// Reads a PNG file as 8-bit RGBA; empty when it cannot be read.
inline RasterImage ReadOwnPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  RasterImage img;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
  png.format = PNG_FORMAT_RGBA;
  img.w = static_cast<int>(png.width);
  img.h = static_cast<int>(png.height);
  img.rgba.resize(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
  if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return {};
  }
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
