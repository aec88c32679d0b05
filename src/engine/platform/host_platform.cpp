// host_platform.cpp — desktop entries and the browser through xdg-open.
#include "engine/platform/host_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "engine/context.h"

namespace df {

bool IsPlainAppId(const std::string& id) {
  if (id.empty() || id.size() > 255 || id[0] == '.' || id[0] == '-') return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsWebAddress(const std::string& url) {
  size_t hostStart = 0;
  if (url.rfind("https://", 0) == 0) hostStart = 8;
  else if (url.rfind("http://", 0) == 0) hostStart = 7;
  else return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::vector<std::string> XdgApplicationDirs() {
  std::vector<std::string> dirs;
  const char* home = std::getenv("HOME");
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome) dirs.push_back(std::string(dataHome) + "/applications");
  else if (home && *home) dirs.push_back(std::string(home) + "/.local/share/applications");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = list.find(':', start);
    const std::string d = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!d.empty() && d[0] == '/') dirs.push_back(d + "/applications");  // relative entries are ignored, as XDG says
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return dirs;
}

bool XdgHostPlatform::IsInstalled(const std::string& appId) {
  if (!IsPlainAppId(appId)) return false;
  for (const std::string& dir : applicationDirs) {
    const std::string path = dir + "/" + appId + ".desktop";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A desktop entry begins its main group with this header; anything else
    // (an empty or half-written file) is not an installed application.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("[Desktop Entry]", 0) == 0) return true;
  }
  return false;
}

bool XdgHostPlatform::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  opened.push_back(url);
  if (!launch) return true;
  // Two forks: the browser outlives nothing of ours and leaves no zombie,
  // since the middle child ends at once and is waited for here.
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      // Our standard output carries the automation answers: keep the opener off it.
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
      execvp("xdg-open", argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HostPlatform& HostOf(Context& ctx) {
  HostPlatformSlot& slot = ctx.Get<HostPlatformSlot>();
  if (!slot.impl) {
    auto xdg = std::make_unique<XdgHostPlatform>();
    xdg->launch = !ctx.headless;
    slot.impl = std::move(xdg);
  }
  return *slot.impl;
}

}  // namespace df
