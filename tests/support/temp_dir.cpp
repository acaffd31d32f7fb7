/*
 * Makes a uniquely named folder under the system's temp directory, reads and writes files inside
 * it, and deletes the whole tree on destruction. The constructor throws when the folder cannot be
 * made, while the destructor's filesystem calls report through error codes, because an exception
 * leaving a destructor would end the program.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so afterwards templ holds the real folder name.
  if (!mkdtemp(templ.data())) throw std::runtime_error("TempDir: mkdtemp failed for " + templ);
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only files or folders behind; give write access back before removing.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    // permissions follows links, so touching one could change a file outside the folder.
    if (!it->is_symlink(e2)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, e2);
  }
  // The walk above visits only what is inside the folder, not the folder itself.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

fs::path TempDir::Write(std::string_view rel, std::string_view content) const {
  const fs::path p = path_ / std::string(rel);
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return p;
}

std::string TempDir::Read(std::string_view rel) const {
  std::ifstream in(path_ / std::string(rel), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
