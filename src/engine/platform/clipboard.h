// clipboard.h — the system clipboard, as far as the game uses it: one text.
//
// The window's backend puts the desktop's clipboard here; headless runs and
// tests keep a clipboard of their own in memory.
#pragma once

#include <optional>
#include <string>

namespace df {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool SetText(const std::string& text) = 0;
  virtual std::optional<std::string> GetText() = 0;  // nothing when it holds no text
};

class MemoryClipboard final : public Clipboard {
 public:
  bool SetText(const std::string& text) override {
    text_ = text;
    return true;
  }
  std::optional<std::string> GetText() override { return text_; }

 private:
  std::optional<std::string> text_;
};

}  // namespace df
