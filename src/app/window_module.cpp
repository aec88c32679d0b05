// window_module.cpp — opens the window module beside the game binary.
//
// The module is never closed: the platform and the audio device it made live
// until the process ends, and their code with them.
#include "app/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <sys/stat.h>

namespace df {

namespace {

constexpr const char* kModuleName = "demon-forge-window.so";

// The folder of the running program, as the kernel knows it (symbolic links
// resolved); empty when /proc is not there.
std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const WindowBackend* Open(std::string& error) {
  std::string path, looked;
  for (const std::string& folder : {ProgramFolder(), std::string(DF_MODULE_DIR)}) {
    if (folder.empty() || folder == looked) continue;
    if (IsFile(folder + "/" + kModuleName)) {
      path = folder + "/" + kModuleName;
      break;
    }
    looked += (looked.empty() ? "" : " and ") + folder;
  }
  if (path.empty()) {
    error = std::string(kModuleName) + " is missing (looked in " + looked + ")";
    return nullptr;
  }
  // RTLD_NOW: a module that does not fit this binary fails here, in one line,
  // not halfway through a frame.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = why ? why : "cannot load " + path;
    return nullptr;
  }
  auto entry = reinterpret_cast<DfWindowBackendEntry>(::dlsym(handle, DF_WINDOW_BACKEND_ENTRY));
  if (!entry) {
    const char* why = ::dlerror();
    error = why ? why : path + " has no " DF_WINDOW_BACKEND_ENTRY;
    return nullptr;
  }
  const WindowBackend* backend = entry(kWindowBackendAbi, DF_VERSION);
  if (!backend || !backend->createPlatform || !backend->makeAudio) {
    error = path + " belongs to another build of the game (rebuild it)";
    return nullptr;
  }
  return backend;
}

}  // namespace

const WindowBackend* LoadWindowBackend(std::string& error) {
  static std::string firstError;
  static const WindowBackend* backend = Open(firstError);
  error = firstError;
  return backend;
}

}  // namespace df
