#pragma once
// A fresh folder per test, removed with everything in it when the test ends.
#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "mb-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }
  std::filesystem::path operator/(std::string_view rel) const { return path_ / std::string(rel); }

  // Writes a file under the folder, creating its folders; returns its path.
  std::filesystem::path Write(std::string_view rel, std::string_view content) const;
  // The whole file, or an empty string when it cannot be read.
  std::string Read(std::string_view rel) const;

 private:
  std::filesystem::path path_;
};
