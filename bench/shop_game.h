// shop_game.h — the benchmarks' whole game with its shop at hand: a fresh
// data directory of its own, one frame run, removed again at the end.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/data_manager.h"
#include "game/game.h"
#include "shop/shop_manager.h"

namespace df::bench {

struct ShopGame {
  explicit ShopGame(const char* name) {
    dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(dir);
    GameOptions o;
    o.dataDir = dir;
    o.skipTutorial = true;
    o.seed = 1;
    game = std::make_unique<Game>(o);
    game->Frame(1.f / 60.f);
    shop = game->scene().FindAny("ShopManager")->GetComponent<ShopManager>();
    dm = DataManager::Instance(game->ctx());
  }
  ~ShopGame() {
    game->Quit();
    game.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<Game> game;
  ShopManager* shop = nullptr;
  DataManager* dm = nullptr;
};

}  // namespace df::bench
