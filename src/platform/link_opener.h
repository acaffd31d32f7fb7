#pragma once
// Opens web links in the system browser, but only https links from the game's own list.
// The actual opening is an injectable function (the engine's URL opener); no shell is ever
// involved. Every request is recorded, refused ones included.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct LinkRequest {
  std::string url;
  bool opened = false;
};

class LinkOpener {
 public:
  // The game's list of links. Entries that are not plain https links are dropped with a
  // warning; returns false when any was dropped.
  static bool SetKnownLinks(const std::vector<std::string>& urls);
  static const std::vector<std::string>& KnownLinks();
  static bool IsAcceptable(const std::string& url);
  // Opens `url` when it is on the list; false (and a warning) otherwise, or when the opener fails.
  static bool Open(const std::string& url);
  static void SetOpener(std::function<bool(const std::string& url)> opener);
  static const std::vector<LinkRequest>& Requests();
  static void Reset();
};

}  // namespace platform
