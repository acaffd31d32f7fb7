#include "core/record_salvage.h"

namespace record_salvage {
namespace {

size_t SkipBlanks(std::string_view t, size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  return i;
}

// Index just past the string that starts at t[i] == '"', or npos when it never closes.
size_t EndOfString(std::string_view t, size_t i) {
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') {
      ++i;
    } else if (t[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> SplitMembers(std::string_view t) {
  std::vector<std::string> members;
  size_t i = SkipBlanks(t, 0);
  if (i >= t.size() || t[i] != '{') return members;
  ++i;
  while (true) {
    i = SkipBlanks(t, i);
    while (i < t.size() && t[i] == ',') i = SkipBlanks(t, i + 1);
    if (i >= t.size() || t[i] != '"') break;  // the end, or nothing more that can be told apart
    const size_t start = i;
    i = EndOfString(t, i);
    if (i == std::string_view::npos) break;
    i = SkipBlanks(t, i);
    if (i >= t.size() || t[i] != ':') break;
    ++i;
    // The value runs to the first comma or closing brace outside strings and brackets.
    int depth = 0;
    bool closed = false;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        i = EndOfString(t, i);
        if (i == std::string_view::npos) break;
        continue;
      }
      if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) {
          closed = true;
          break;
        }
        --depth;
      } else if (c == ',' && depth == 0) {
        closed = true;
        break;
      }
      ++i;
    }
    if (i == std::string_view::npos) i = t.size();
    members.emplace_back(t.substr(start, i - start));
    if (!closed) break;
    if (t[i] == '}') break;
  }
  return members;
}

}  // namespace record_salvage
