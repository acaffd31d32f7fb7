/*
 * Lets a link through to the injected opener only if it exactly matches an entry of a list, and
 * that list admits only addresses that pass a strict character check. SetKnownLinks therefore has
 * to run before Open can succeed. List, opener and request log share one process-wide state.
 */
#include "platform/link_opener.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"

namespace platform {
namespace {

struct State {
  std::vector<std::string> known;
  std::function<bool(const std::string&)> opener;
  std::vector<LinkRequest> requests;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

bool LinkOpener::IsAcceptable(const std::string& url) {
  const std::string scheme = "https://";
  // The length test turns away the bare scheme, and the comparison is case-sensitive.
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
  // Host part: letters, digits, dots and hyphens, not empty.
  size_t hostEnd = url.find_first_of("/?#", scheme.size());
  // The host runs to the first slash, question mark or hash, or to the end. A port or user name
  // fails below, as ':' and '@' are not host characters here.
  std::string host = url.substr(scheme.size(), hostEnd == std::string::npos ? std::string::npos : hostEnd - scheme.size());
  if (host.empty()) return false;
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  // Nothing a command line or a terminal could read as something else.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>' ||
        c == '|' || c == '$' || c == ';')
      return false;
  return true;
}

bool LinkOpener::SetKnownLinks(const std::vector<std::string>& urls) {
  auto& s = S();
  // Each call replaces the list, so a rejected entry does not leave an older list in force.
  s.known.clear();
  bool all = true;
  for (const auto& u : urls) {
    if (IsAcceptable(u)) {
      s.known.push_back(u);
    } else {
      eng::Debug::LogWarning("[LinkOpener] '" + u + "' is not a plain https link; left off the list");
      all = false;
    }
  }
  return all;
}

const std::vector<std::string>& LinkOpener::KnownLinks() { return S().known; }

bool LinkOpener::Open(const std::string& url) {
  auto& s = S();
  // Whole-text comparison: an extra trailing slash is enough for a refusal.
  bool listed = std::find(s.known.begin(), s.known.end(), url) != s.known.end();
  if (!listed) {
    eng::Debug::LogWarning("[LinkOpener] Refused a link that is not on the game's list: " + url);
    s.requests.push_back({url, false});
    return false;
  }
  bool opened = false;
  if (s.opener) {
    opened = s.opener(url);
    if (!opened) eng::Debug::LogWarning("[LinkOpener] The system could not open " + url);
  } else {
    eng::Debug::LogWarning("[LinkOpener] No URL opener on this machine; " + url + " was not opened");
  }
  // Logged after the attempt, so `opened` holds the real outcome.
  s.requests.push_back({url, opened});
  return opened;
}

void LinkOpener::SetOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }

const std::vector<LinkRequest>& LinkOpener::Requests() { return S().requests; }

void LinkOpener::Reset() { S() = State{}; }

}  // namespace platform
