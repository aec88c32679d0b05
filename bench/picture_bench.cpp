// picture_bench.cpp — start-up cost of the vector pictures: parsing every art
// file, and rasterising every picture at scale 1 (the budget for ~300 game
// pictures is well under 200 ms on one core; scale the per-picture figure).
#include <benchmark/benchmark.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/media/picture.h"

namespace {

const df::PictureLibrary& Art() {
  static const df::PictureLibrary lib = [] {
    df::PictureLibrary l;
    l.LoadDirectory(std::string(DF_SOURCE_DIR) + "/assets/art");
    return l;
  }();
  return lib;
}

void BM_LoadArtFolder(benchmark::State& state) {
  for (auto _ : state) {
    df::PictureLibrary lib;
    lib.LoadDirectory(std::string(DF_SOURCE_DIR) + "/assets/art");
    benchmark::DoNotOptimize(lib.size());
  }
  state.counters["pictures"] = static_cast<double>(Art().size());
}
BENCHMARK(BM_LoadArtFolder)->Unit(benchmark::kMillisecond);

// One iteration rasterises every picture once; items/s is pictures per second.
void BM_RasteriseAll(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0)) / 100.f;
  std::vector<const df::Picture*> pics;
  for (const std::string& name : Art().Names()) pics.push_back(Art().Find(name));
  for (auto _ : state) {
    for (const df::Picture* p : pics) {
      df::RasterImage img = df::Rasterise(*p, scale);
      benchmark::DoNotOptimize(img.rgba.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pics.size()));
}
BENCHMARK(BM_RasteriseAll)->Arg(100)->Arg(70)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The cost a tap on a story panel adds to the next frame: its new picture is
// rasterised when first drawn. Arg: scale in percent (71: the 450x800 window,
// 141: a 900x1600 one, after the renderer's rounding to steps of the square root of 2).
void BM_RasteriseStoryPicture(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0)) / 100.f;
  std::vector<const df::Picture*> pics;
  for (int n = 0; n < 9; ++n)
    if (const df::Picture* p = Art().Find("story_" + std::to_string(n))) pics.push_back(p);
  size_t i = 0;
  for (auto _ : state) {
    df::RasterImage img = df::Rasterise(*pics[i++ % pics.size()], scale);
    benchmark::DoNotOptimize(img.rgba.data());
  }
  state.counters["pictures"] = static_cast<double>(pics.size());
}
BENCHMARK(BM_RasteriseStoryPicture)->Arg(71)->Arg(141)->Unit(benchmark::kMillisecond);

}  // namespace
