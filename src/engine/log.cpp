#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex g_mu;
LogLevel g_min = LogLevel::Info;
bool g_capturing = false;
std::vector<std::pair<LogLevel, std::string>> g_captured;
}  // namespace

void Debug::Write(LogLevel level, std::string_view msg) {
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
