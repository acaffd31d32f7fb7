#include "engine/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/date_time.h"
#include "engine/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Type tags of the value column.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    "  value"
    ") WITHOUT ROWID";

struct Store {
  std::unique_ptr<SQLite::Database> db;
  std::unique_ptr<SQLite::Statement> get, set, has, del;
  // Prepared once: a move opens and commits a batch, and parsing these each time costs more
  // than the writes inside.
  std::unique_ptr<SQLite::Statement> begin, commit;
  std::string path;  // empty for the in-memory store
  int batchDepth = 0;
  bool batchFailed = false;

  void Prepare() {
    db->exec(kSchema);
    get = std::make_unique<SQLite::Statement>(*db, "SELECT type, value FROM prefs WHERE key = ?1");
    set = std::make_unique<SQLite::Statement>(*db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    has = std::make_unique<SQLite::Statement>(*db, "SELECT 1 FROM prefs WHERE key = ?1");
    del = std::make_unique<SQLite::Statement>(*db, "DELETE FROM prefs WHERE key = ?1");
    begin = std::make_unique<SQLite::Statement>(*db, "BEGIN IMMEDIATE");
    commit = std::make_unique<SQLite::Statement>(*db, "COMMIT");
  }
  void Reset() {
    get.reset();
    set.reset();
    has.reset();
    del.reset();
    begin.reset();
    commit.reset();
    db.reset();
    path.clear();
    batchDepth = 0;
    batchFailed = false;
  }
};

std::recursive_mutex g_mu;
Store g_store;

void OpenMemory() {
  g_store.Reset();
  g_store.db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  g_store.Prepare();
}

// The store is in memory until Open succeeds, so code running before Open (or tests) still works.
Store& S() {
  if (!g_store.db) OpenMemory();
  return g_store;
}

enum class OpenResult { Ok, Corrupt, ReadOnly, Unavailable };

OpenResult OpenFile(const std::string& path, std::string& why) {
  bool schemaPhase = false;  // past the integrity check: errors now mean "not our kind of store"
  try {
    g_store.Reset();
    g_store.db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 2000);
    if (sqlite3_db_readonly(g_store.db->getHandle(), "main") == 1) {
      why = "the file is read-only";
      g_store.Reset();
      return OpenResult::ReadOnly;
    }
    // WAL with synchronous=NORMAL: a commit is in the operating system's hands before the write
    // returns, so killing or crashing the game never loses or tears it, and no fsync stalls the
    // frame loop on every write (a move writes several keys). Only a power cut can roll back the
    // latest commits, never tear them; Save() checkpoints with a sync for the moments that matter.
    const std::string mode = g_store.db->execAndGet("PRAGMA journal_mode=WAL").getString();
    g_store.db->exec("PRAGMA synchronous=NORMAL");
    const std::string check = g_store.db->execAndGet("PRAGMA quick_check").getString();
    if (check != "ok") {
      why = "integrity check: " + check;
      g_store.Reset();
      return OpenResult::Corrupt;
    }
    if (mode != "wal") Debug::LogWarning("[PlayerPrefs] Journal mode is '" + mode + "', not WAL");
    schemaPhase = true;
    g_store.Prepare();
    g_store.path = path;
    return OpenResult::Ok;
  } catch (const SQLite::Exception& e) {
    why = e.what();
    const int code = e.getErrorCode() & 0xFF;
    g_store.Reset();
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT) return OpenResult::Corrupt;
    if (schemaPhase && (code == SQLITE_ERROR || code == SQLITE_SCHEMA || code == SQLITE_MISMATCH))
      return OpenResult::Corrupt;  // a database, but not a preference store
    if (code == SQLITE_READONLY) return OpenResult::ReadOnly;
    std::error_code ec;
    if (code == SQLITE_CANTOPEN && fs::exists(path, ec) && !fs::is_regular_file(path, ec))
      return OpenResult::Corrupt;  // a folder or device where the file should be
    return OpenResult::Unavailable;
  } catch (const std::exception& e) {
    why = e.what();
    g_store.Reset();
    return OpenResult::Unavailable;
  }
}

bool MoveAside(const std::string& path, std::string& movedTo) {
  const std::string stamp = DateTime::Now().ToString("yyyyMMddHHmmss");
  std::string target = path + ".corrupt-" + stamp;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) return false;
  // The journal files belong to the bad file; a fresh store must not replay them.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code e2;
    if (fs::exists(path + suffix, e2)) {
      fs::rename(path + suffix, target + suffix, e2);
      if (e2) fs::remove(path + suffix, e2);
    }
  }
  movedTo = target;
  return true;
}

bool CopyToMemory(const std::string& path) {
  SQLite::Database src(path, SQLite::OPEN_READONLY);
  SQLite::Backup backup(*g_store.db, src);
  backup.executeStep();
  return true;
}

// Play goes on in memory, starting from what the file still holds when it can be read.
void FallBackToMemory(const std::string& path) {
  OpenMemory();
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return;
  std::string why;
  try {
    CopyToMemory(path);
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    // A WAL store cannot be read in place without write access to its folder: read a copy.
    static int s_copies = 0;
    const fs::path tmp = fs::temp_directory_path(ec) /
                         ("mb-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++s_copies));
    try {
      fs::create_directories(tmp);
      fs::copy_file(path, tmp / "prefs.db", fs::copy_options::overwrite_existing);
      if (fs::exists(path + "-wal", ec)) fs::copy_file(path + "-wal", tmp / "prefs.db-wal", fs::copy_options::overwrite_existing);
      for (auto& e : fs::directory_iterator(tmp)) fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write);
      OpenMemory();
      CopyToMemory((tmp / "prefs.db").string());
      why.clear();
    } catch (const std::exception& e) {
      why = e.what();
    }
    fs::remove_all(tmp, ec);
  }
  if (!why.empty()) {
    Debug::LogWarning("[PlayerPrefs] '" + path + "' could not be read either (" + why + "); defaults used");
    OpenMemory();
    return;
  }
  try {
    g_store.Prepare();
  } catch (const std::exception& e) {
    Debug::LogWarning("[PlayerPrefs] '" + path + "' is not a preference store (" + e.what() + "); defaults used");
    OpenMemory();
    return;
  }
  Debug::LogWarning("[PlayerPrefs] Keys of '" + path + "' are kept in memory for this run");
}

// A failed statement inside a batch may have ended the batch's transaction; then the whole batch
// is lost and its commit must say so.
void NoteFailure() {
  if (g_store.batchDepth > 0 && g_store.db && sqlite3_get_autocommit(g_store.db->getHandle()))
    g_store.batchFailed = true;
}

bool Write(const std::string& key, int type, const auto& value, const char* what) {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.batchFailed) {
    Debug::LogError("[PlayerPrefs] Could not save '" + key + "': the batch it belongs to already failed");
    return false;
  }
  try {
    s.set->reset();
    s.set->bind(1, key);
    s.set->bind(2, type);
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
      s.set->bindNoCopy(3, value);  // bound only for this exec: the text is not copied again
    else
      s.set->bind(3, value);
    s.set->exec();
    s.set->reset();
    s.set->clearBindings();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[PlayerPrefs] Could not save ") + what + " '" + key + "': " + e.what());
    try {
      s.set->reset();
    } catch (...) {
    }
    NoteFailure();
    return false;
  }
}

// Runs fn(type, column) on the stored value of key; false when absent or unreadable.
template <class Fn>
bool Read(const std::string& key, Fn&& fn) {
  std::lock_guard lock(g_mu);
  Store& s = S();
  try {
    s.get->reset();
    s.get->bind(1, key);
    bool found = false;
    if (s.get->executeStep()) {
      found = true;
      fn(s.get->getColumn(0).getInt(), s.get->getColumn(1));
    }
    s.get->reset();
    return found;
  } catch (const std::exception& e) {
    Debug::LogError("[PlayerPrefs] Could not read '" + key + "': " + e.what());
    try {
      s.get->reset();
    } catch (...) {
    }
    return false;
  }
}

bool ExecSimple(const char* sql, const char* what) {
  try {
    S().db->exec(sql);
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[PlayerPrefs] ") + what + " failed: " + e.what());
    NoteFailure();
    return false;
  }
}

bool ExecPrepared(SQLite::Statement* st, const char* sql, const char* what) {
  if (!st) return ExecSimple(sql, what);
  try {
    st->reset();
    st->exec();
    st->reset();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[PlayerPrefs] ") + what + " failed: " + e.what());
    try {
      st->reset();
    } catch (...) {
    }
    NoteFailure();
    return false;
  }
}

}  // namespace

bool PlayerPrefs::Open(const std::string& filePath) {
  std::lock_guard lock(g_mu);
  Close();
  if (filePath.empty()) {
    Debug::LogError("[PlayerPrefs] Open with an empty path; using an in-memory store");
    OpenMemory();
    return false;
  }
  std::error_code ec;
  const fs::path parent = fs::path(filePath).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Debug::LogError("[PlayerPrefs] Cannot create the folder of '" + filePath + "' (" + ec.message() +
                    "); nothing will be saved this run");
    OpenMemory();
    return false;
  }

  std::string why;
  OpenResult r = OpenFile(filePath, why);
  if (r == OpenResult::Ok) return true;

  if (r == OpenResult::Corrupt) {
    std::string movedTo;
    if (!MoveAside(filePath, movedTo)) {
      Debug::LogError("[PlayerPrefs] Store '" + filePath + "' is corrupt (" + why +
                      ") and cannot be moved aside; nothing will be saved this run");
      OpenMemory();
      return false;
    }
    Debug::LogError("[PlayerPrefs] Store '" + filePath + "' is corrupt (" + why + "); moved aside as '" + movedTo +
                    "', starting with a fresh store");
    r = OpenFile(filePath, why);
    if (r == OpenResult::Ok) return true;
    Debug::LogError("[PlayerPrefs] A fresh store cannot be made at '" + filePath + "' (" + why +
                    "); nothing will be saved this run");
    OpenMemory();
    return false;
  }

  // Read-only or unavailable (busy, disk error, no permission): the file is left untouched, since
  // it may hold everything the player earned.
  Debug::LogError("[PlayerPrefs] Store '" + filePath + "' cannot be written (" + why +
                  "); nothing will be saved this run");
  FallBackToMemory(filePath);
  return false;
}

void PlayerPrefs::Close() {
  std::lock_guard lock(g_mu);
  if (g_store.batchDepth > 0) {
    Debug::LogWarning("[PlayerPrefs] Closed during a batch; its writes are dropped");
    try {
      g_store.db->exec("ROLLBACK");
    } catch (...) {
    }
  }
  g_store.Reset();
}

bool PlayerPrefs::IsOpen() {
  std::lock_guard lock(g_mu);
  return g_store.db && !g_store.path.empty();
}

std::string PlayerPrefs::FilePath() {
  std::lock_guard lock(g_mu);
  return g_store.path;
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
  int out = def;
  Read(key, [&](int type, const SQLite::Column& c) {
    if (type != kInt) return;
    const int64_t v = c.getInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      Debug::LogWarning("[PlayerPrefs] '" + key + "' holds " + std::to_string(v) + ", beyond a 32-bit int");
      return;
    }
    out = static_cast<int>(v);
  });
  return out;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
  float out = def;
  Read(key, [&](int type, const SQLite::Column& c) {
    if (type == kFloat) out = static_cast<float>(c.getDouble());
  });
  return out;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  std::string out = def;
  Read(key, [&](int type, const SQLite::Column& c) {
    if (type == kString) out = c.getString();
  });
  return out;
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
  return Write(key, kInt, static_cast<int64_t>(value), "int");
}
bool PlayerPrefs::SetFloat(const std::string& key, float value) {
  return Write(key, kFloat, static_cast<double>(value), "float");
}
bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  return Write(key, kString, value, "string");
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard lock(g_mu);
  Store& s = S();
  try {
    s.has->reset();
    s.has->bind(1, key);
    const bool found = s.has->executeStep();
    s.has->reset();
    return found;
  } catch (const std::exception& e) {
    Debug::LogError("[PlayerPrefs] Could not look up '" + key + "': " + e.what());
    return false;
  }
}

bool PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.batchFailed) return false;
  try {
    s.del->reset();
    s.del->bind(1, key);
    s.del->exec();
    s.del->reset();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError("[PlayerPrefs] Could not delete '" + key + "': " + e.what());
    try {
      s.del->reset();
    } catch (...) {
    }
    NoteFailure();
    return false;
  }
}

bool PlayerPrefs::DeleteAll() {
  std::lock_guard lock(g_mu);
  if (S().batchFailed) return false;
  return ExecSimple("DELETE FROM prefs", "DeleteAll");
}

bool PlayerPrefs::Save() {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.path.empty() || s.batchDepth > 0) return true;  // nothing to push; a batch commits on its own
  try {
    s.db->exec("PRAGMA wal_checkpoint(PASSIVE)");
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[PlayerPrefs] Save failed: ") + e.what());
    return false;
  }
}

bool PlayerPrefs::BeginBatch() {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.batchDepth > 0) {
    ++s.batchDepth;
    return !s.batchFailed;
  }
  if (!ExecPrepared(s.begin.get(), "BEGIN IMMEDIATE", "Starting a batch")) return false;
  s.batchDepth = 1;
  s.batchFailed = false;
  return true;
}

bool PlayerPrefs::CommitBatch() {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.batchDepth == 0) {
    Debug::LogWarning("[PlayerPrefs] CommitBatch without BeginBatch");
    return false;
  }
  if (--s.batchDepth > 0) return !s.batchFailed;
  if (s.batchFailed) {
    s.batchFailed = false;
    if (!sqlite3_get_autocommit(s.db->getHandle())) ExecSimple("ROLLBACK", "Rolling back a failed batch");
    Debug::LogError("[PlayerPrefs] A batch failed; none of its writes were saved");
    return false;
  }
  if (ExecPrepared(s.commit.get(), "COMMIT", "Committing a batch")) return true;
  if (!sqlite3_get_autocommit(s.db->getHandle())) ExecSimple("ROLLBACK", "Rolling back a failed batch");
  return false;
}

void PlayerPrefs::RollbackBatch() {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.batchDepth == 0) {
    Debug::LogWarning("[PlayerPrefs] RollbackBatch without BeginBatch");
    return;
  }
  s.batchDepth = 0;
  s.batchFailed = false;
  if (!sqlite3_get_autocommit(s.db->getHandle())) ExecSimple("ROLLBACK", "Rolling back a batch");
}

bool PlayerPrefs::InBatch() {
  std::lock_guard lock(g_mu);
  return g_store.batchDepth > 0;
}

std::vector<PrefEntry> PlayerPrefs::All() {
  std::lock_guard lock(g_mu);
  std::vector<PrefEntry> out;
  try {
    SQLite::Statement q(*S().db, "SELECT key, type, value FROM prefs ORDER BY key");
    while (q.executeStep()) {
      PrefEntry e;
      e.key = q.getColumn(0).getString();
      const int type = q.getColumn(1).getInt();
      const SQLite::Column v = q.getColumn(2);
      if (type == kInt) {
        e.type = PrefEntry::Type::Int;
        e.i = v.getInt64();
      } else if (type == kFloat) {
        e.type = PrefEntry::Type::Float;
        e.f = v.getDouble();
      } else {
        e.type = PrefEntry::Type::String;
        e.s = v.getString();
      }
      out.push_back(std::move(e));
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[PlayerPrefs] Listing the keys failed: ") + e.what());
  }
  return out;
}

}  // namespace eng
