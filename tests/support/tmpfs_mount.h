// tmpfs_mount.h — a small tmpfs mounted on a test's directory, to play a full
// disk (its size) or a read-only one (remounted). Needs the right to mount
// (root in the test container); without it the test skips.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace df {

class TmpfsMount {
 public:
  // Mounts `sizeKb` of tmpfs on dir (created if missing).
  TmpfsMount(const std::filesystem::path& dir, int sizeKb) : dir_(dir) {
    std::filesystem::create_directories(dir);
    const std::string opts = "size=" + std::to_string(sizeKb) + "k,mode=0700";
    mounted_ = ::mount("df-test", dir.c_str(), "tmpfs", 0, opts.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  bool SetReadOnly(bool readOnly) {
    return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
  }
  // Fills the disk to the last byte with a file of that name.
  void Fill(const std::string& name = "filler") {
    std::ofstream out(dir_ / name, std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), block.size())) {
    }
    out.close();
    std::ofstream tail(dir_ / (name + "-tail"), std::ios::binary);
    while (tail.put('f')) tail.flush();
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string why_;
};

#define DF_NEED_MOUNT(m) \
  if (!(m).mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << (m).why()

}  // namespace df
