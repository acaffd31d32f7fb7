/*
 * Reads and writes whole records or single lines by plain file name. Each operation first asks
 * PathOf for the full path, and an empty path means the name was refused, so the operation stops
 * before touching the disk. Failures come back as false or an empty result, not as exceptions from
 * the file calls.
 */
#include "platform/data_folder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log.h"
#include "engine/paths.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Both kinds of slash are refused on every platform, and so is a null character, at which system
// calls would cut the name short.
bool PlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace

fs::path DataFolder::PathOf(const std::string& fileName) {
  if (!PlainName(fileName)) {
    eng::Debug::LogError("[DataFolder] Refused record name '" + fileName + "'");
    return {};
  }
  return fs::path(eng::Paths::DataDir()) / fileName;
}

bool DataFolder::AppendLine(const std::string& fileName, const std::string& line) {
  fs::path p = PathOf(fileName);
  if (p.empty()) return false;
  std::error_code ec;
  // The error is not examined, since opening the file fails too if the folder is missing.
  fs::create_directories(p.parent_path(), ec);
  std::ofstream f(p, std::ios::app | std::ios::binary);
  if (f) f << line << '\n';
  if (!f) {
    eng::Debug::LogWarning("[DataFolder] Cannot append to " + p.string());
    return false;
  }
  return true;
}

bool DataFolder::WriteAtomic(const std::string& fileName, const std::string& text) {
  fs::path p = PathOf(fileName);
  if (p.empty()) return false;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  fs::path tmp = p;
  // Placed beside the target, so the rename stays within one folder.
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::trunc | std::ios::binary);
    if (f) f << text;
    // Pushes buffered text out before the test below; an error met later in the destructor would
    // go unnoticed and a short file could replace the good one.
    f.flush();
    if (!f) {
      eng::Debug::LogWarning("[DataFolder] Cannot write " + p.string());
      fs::remove(tmp, ec);
      return false;
    }
  }
  // The block above has closed the stream by now, which Windows needs before it will rename the
  // file.
  fs::rename(tmp, p, ec);
  if (ec) {
    eng::Debug::LogWarning("[DataFolder] Cannot replace " + p.string() + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

std::optional<std::string> DataFolder::Read(const std::string& fileName) {
  fs::path p = PathOf(fileName);
  if (p.empty()) return std::nullopt;
  std::ifstream f(p, std::ios::binary);
  if (!f) return std::nullopt;
  std::stringstream ss;
  // An empty file gives an empty string, not nullopt: copying nothing sets the fail flag on ss,
  // but str() still works.
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> DataFolder::ReadLines(const std::string& fileName) {
  std::vector<std::string> lines;
  auto text = Read(fileName);
  if (!text) return lines;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

void DataFolder::MoveAside(const std::string& fileName) {
  fs::path p = PathOf(fileName);
  if (p.empty()) return;
  fs::path aside = p;
  aside += ".corrupt";
  std::error_code ec;
  fs::rename(p, aside, ec);
  // If the rename fails the record is deleted, since the aim is to clear the name for a new one.
  if (ec) fs::remove(p, ec);
}

bool DataFolder::Remove(const std::string& fileName) {
  fs::path p = PathOf(fileName);
  if (p.empty()) return false;
  std::error_code ec;
  // Also false when there was no such file.
  return fs::remove(p, ec);
}

}  // namespace platform
