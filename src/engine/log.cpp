/*
 * Cleans each log line to valid UTF-8, then records it if a capture is running and prints it if
 * its level is high enough. Decoding works on a local copy before the mutex is taken, so the lock
 * covers just the shared level, flag and buffer and the print. BeginCapture empties the buffer,
 * and EndCapture moves it out to the caller.
 */
#include "engine/log.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex g_mu;
LogLevel g_min = LogLevel::Info;
bool g_capturing = false;
std::vector<std::pair<LogLevel, std::string>> g_captured;
}  // namespace

std::string ReplaceInvalidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 fits no pattern, gets 0 and is refused.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
    if (ok && len > 1) {
      // no overlong forms, no surrogates, nothing past U+10FFFF
      uint32_t cp = c & (0x7F >> len);
      for (size_t k = 1; k < len; ++k) cp = cp << 6 | (p[i + k] & 0x3F);
      // Indexed by length, the smallest code point that needs that many bytes: C0 80 decodes to 0,
      // below 0x80, and is refused.
      static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (ok) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      // Skipping one byte rather than the claimed length keeps what follows: E2 41 gives U+FFFD
      // and then A.
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

void Debug::Write(LogLevel level, std::string_view raw) {
  // A log line may quote a stored text; whatever reads the log gets valid UTF-8.
  const std::string clean = ReplaceInvalidUtf8(raw);
  const std::string_view msg = clean;
  std::lock_guard<std::mutex> lock(g_mu);
  if (g_capturing) g_captured.emplace_back(level, std::string(msg));
  if (level < g_min) return;
  const char* tag = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(msg.size()), msg.data());
}

void Debug::SetMinLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_min = level;
}

void Debug::BeginCapture() {
  std::lock_guard<std::mutex> lock(g_mu);
  g_capturing = true;
  g_captured.clear();
}

std::vector<std::pair<LogLevel, std::string>> Debug::EndCapture() {
  std::lock_guard<std::mutex> lock(g_mu);
  g_capturing = false;
  return std::move(g_captured);
}

const std::vector<std::pair<LogLevel, std::string>>& Debug::Captured() { return g_captured; }

bool Debug::CapturedContains(std::string_view needle) {
  std::lock_guard<std::mutex> lock(g_mu);
  for (auto& [lvl, s] : g_captured)
    if (s.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace eng
