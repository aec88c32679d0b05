// host_platform.h — what the game asks of the desktop around it: whether a
// sibling application is installed, and opening a store page in the browser.
//
//   HostPlatform          the interface (tests put a fake in its place)
//   XdgHostPlatform       the desktop: XDG application directories, xdg-open
//   HostOf(ctx)           the one the run uses, made on first use
//
// Nothing the player or a content file supplies reaches a shell or a path
// unchecked: identifiers are single file-name words, addresses are http(s)
// only, and the browser is started with an argument vector.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace df {

class Context;

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  // Whether an application of that desktop-entry identifier is installed;
  // any failure of the query counts as "not installed".
  virtual bool IsInstalled(const std::string& appId) = 0;
  // Opens a web address in the browser; false when refused or not started.
  virtual bool OpenUrl(const std::string& url) = 0;
};

// An identifier that names one desktop entry file: letters, digits, '.', '_'
// and '-', not starting with '.' or '-', at most 255 bytes.
bool IsPlainAppId(const std::string& appId);
// An http:// or https:// address with a host and no spaces or control bytes.
bool IsWebAddress(const std::string& url);
// $XDG_DATA_HOME/applications (default ~/.local/share/applications), then
// each of $XDG_DATA_DIRS (default /usr/local/share:/usr/share) + /applications.
std::vector<std::string> XdgApplicationDirs();

class XdgHostPlatform : public HostPlatform {
 public:
  std::vector<std::string> applicationDirs;  // where desktop entries are looked for
  bool launch = true;                        // false: note the address only (headless runs)
  std::vector<std::string> opened;           // addresses opened this run, oldest first

  XdgHostPlatform() : applicationDirs(XdgApplicationDirs()) {}
  bool IsInstalled(const std::string& appId) override;
  bool OpenUrl(const std::string& url) override;
};

struct HostPlatformSlot {
  std::unique_ptr<HostPlatform> impl;
};

// The run's host: an XdgHostPlatform that launches nothing in headless runs,
// unless something (a test) put another in the slot first.
HostPlatform& HostOf(Context& ctx);

}  // namespace df
