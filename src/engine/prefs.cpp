#include "engine/prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs_chunks.h"
#include "engine/prefs_vfs.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Type tags of the value column.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

// The type check is spelled as comparisons: SQLite evaluates an IN list of three through a
// temporary b-tree on every write, which was a third of what a move's saving cost.
std::string TableSql(const char* name) {
  return std::string("CREATE TABLE IF NOT EXISTS ") + name +
         " ("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  type INTEGER NOT NULL CHECK (type = 0 OR type = 1 OR type = 2),"
         "  value"
         ") WITHOUT ROWID";
}

// Stores made before kept the same rule as an IN list; their rows move to the cheaper table in
// one transaction. A failure leaves the store as it was (it works, only slower).
void UpgradeTypeCheck(SQLite::Database& db) {
  try {
    SQLite::Statement q(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
    if (!q.executeStep() || q.getColumn(0).getString().find(" IN (") == std::string::npos) return;
  } catch (const std::exception&) {
    return;
  }
  try {
    db.exec("BEGIN IMMEDIATE");
    db.exec("DROP TABLE IF EXISTS prefs_upgrade");
    db.exec(TableSql("prefs_upgrade"));
    db.exec("INSERT INTO prefs_upgrade (key, type, value) SELECT key, type, value FROM prefs");
    db.exec("DROP TABLE prefs");
    db.exec("ALTER TABLE prefs_upgrade RENAME TO prefs");
    db.exec("COMMIT");
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string("[PlayerPrefs] The store's table could not be upgraded (") + e.what() +
                      "); it is kept as it is");
    try {
      db.exec("ROLLBACK");
    } catch (...) {
    }
  }
}

constexpr const char* kWriteSql = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";

// A long text's row holds this mark (a blob, where whole texts are text) and its pieces are rows
// of their own, in order of `ord`; made the first time a long text is written, so a store that
// never had one keeps its one table.
constexpr const char* kPiecesTableSql =
    "CREATE TABLE IF NOT EXISTS prefs_chunks ("
    "  key TEXT NOT NULL,"
    "  ord INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  PRIMARY KEY (key, ord)"
    ") WITHOUT ROWID";
constexpr const char* kPiecesReadSql = "SELECT ord, data FROM prefs_chunks WHERE key = ?1 ORDER BY ord";

// The mark: four bytes, the text's length (8) and its number of pieces (4), little-endian.
constexpr char kMarkMagic[4] = {'M', 'B', 'l', '1'};
constexpr int kMarkSize = 16;

std::string Mark(uint64_t length, uint32_t count) {
  std::string m(kMarkMagic, 4);
  for (int i = 0; i < 8; ++i) m.push_back(static_cast<char>(length >> (8 * i)));
  for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>(count >> (8 * i)));
  return m;
}

bool ParseMark(const void* data, int bytes, uint64_t& length, uint32_t& count) {
  const auto* d = static_cast<const unsigned char*>(data);
  if (bytes != kMarkSize || std::memcmp(d, kMarkMagic, 4) != 0) return false;
  length = 0;
  count = 0;
  for (int i = 0; i < 8; ++i) length |= uint64_t(d[4 + i]) << (8 * i);
  for (int i = 0; i < 4; ++i) count |= uint32_t(d[12 + i]) << (8 * i);
  return true;
}

// Joins the pieces of a long text (q prepared from kPiecesReadSql); false with why when one is
// missing, out of place or the wrong size.
bool ReadPieces(sqlite3* db, sqlite3_stmt* q, const std::string& key, const void* mark, int markBytes,
                std::string& out, std::vector<prefs_chunks::Piece>* pieces, std::string& why) {
  uint64_t length = 0;
  uint32_t count = 0;
  if (!ParseMark(mark, markBytes, length, count)) {
    why = "its row holds no text";
    return false;
  }
  if (length > (uint64_t(1) << 31)) {
    why = "its row names a length of " + std::to_string(length);
    return false;
  }
  out.clear();
  out.reserve(static_cast<size_t>(length));
  if (pieces) pieces->clear();
  sqlite3_reset(q);
  sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  uint32_t got = 0;
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const int n = sqlite3_column_bytes(q, 1);
    const auto* d = static_cast<const char*>(sqlite3_column_blob(q, 1));
    if (out.size() + static_cast<size_t>(n) > length) break;
    if (pieces)
      pieces->push_back({sqlite3_column_int64(q, 0), static_cast<uint32_t>(out.size()), static_cast<uint32_t>(n)});
    out.append(d ? d : "", static_cast<size_t>(n));
    ++got;
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) why = sqlite3_errmsg(db);
  sqlite3_reset(q);
  sqlite3_clear_bindings(q);
  if (!why.empty()) return false;
  if (rc == SQLITE_ROW || got != count || out.size() != length) {
    why = "its pieces are missing or damaged (" + std::to_string(got) + (rc == SQLITE_ROW ? "+" : "") + " of " +
          std::to_string(count) + ")";
    return false;
  }
  return true;
}

struct Store {
  std::unique_ptr<SQLite::Database> db;
  std::unique_ptr<SQLite::Statement> get, set, has, del;
  // Prepared once: a move opens and commits a batch, and parsing these each time costs more
  // than the writes inside.
  std::unique_ptr<SQLite::Statement> begin, commit;
  // The write through the C interface: the wrapper copies the key for every bind and resets
  // twice, which a move's eight writes feel.
  sqlite3_stmt* write = nullptr;
  std::string path;  // empty for the in-memory store
  int lockFd = -1;   // held while the file is open: one copy of the game per store
  int batchDepth = 0;
  bool batchFailed = false;

  // What the store holds for the number keys read or written this run (and for keys known to be
  // absent), so a move's counters and a sound's volume do not each cost a query. This copy is the
  // only writer of the file (the lock file sees to that); anything that may have undone a write
  // (a rollback, a failed batch) empties it.
  struct Known {
    bool present = false;
    int type = 0;
    int64_t i = 0;
    double f = 0;
  };
  std::unordered_map<std::string, Known> known;
  // The texts written this run, kept the same way: a board saved again unchanged costs a compare.
  std::unordered_map<std::string, std::string> knownText;
  // Where the pieces of the long texts in knownText lie, so the next write rewrites only the
  // pieces that changed.
  std::unordered_map<std::string, std::vector<prefs_chunks::Piece>> layouts;
  // The keys kept in pieces in the file (valid when piecesKnown): writing a short value or
  // deleting one of them drops its pieces.
  std::unordered_set<std::string> inPieces;
  bool piecesKnown = false;
  // The pieces' table: -1 not looked up yet, 0 absent, 1 there with its statements prepared.
  int piecesTable = -1;
  sqlite3_stmt* piecePut = nullptr;
  sqlite3_stmt* pieceDrop = nullptr;
  sqlite3_stmt* piecesDrop = nullptr;
  sqlite3_stmt* piecesRead = nullptr;

  void DropPieceStatements() {
    for (sqlite3_stmt** st : {&piecePut, &pieceDrop, &piecesDrop, &piecesRead}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    piecesTable = -1;
  }
  void Forget() {
    known.clear();
    knownText.clear();
    layouts.clear();
    inPieces.clear();
    piecesKnown = false;
    // an undone transaction may have made the pieces' table: looked up again when next needed
    DropPieceStatements();
  }

  ~Store() {  // before the connection closes at exit
    sqlite3_finalize(write);
    DropPieceStatements();
  }

  void Prepare() {
    db->exec(TableSql("prefs"));
    UpgradeTypeCheck(*db);
    get = std::make_unique<SQLite::Statement>(*db, "SELECT type, value FROM prefs WHERE key = ?1");
    set = std::make_unique<SQLite::Statement>(*db, kWriteSql);
    has = std::make_unique<SQLite::Statement>(*db, "SELECT 1 FROM prefs WHERE key = ?1");
    del = std::make_unique<SQLite::Statement>(*db, "DELETE FROM prefs WHERE key = ?1");
    begin = std::make_unique<SQLite::Statement>(*db, "BEGIN IMMEDIATE");
    commit = std::make_unique<SQLite::Statement>(*db, "COMMIT");
    sqlite3_finalize(write);  // prepared again after a copy into the store
    write = nullptr;
    Forget();
    if (sqlite3_prepare_v3(db->getHandle(), kWriteSql, -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr) != SQLITE_OK)
      throw SQLite::Exception(db->getHandle(), sqlite3_errcode(db->getHandle()));
  }
  void Reset() {
    get.reset();
    set.reset();
    has.reset();
    del.reset();
    begin.reset();
    commit.reset();
    sqlite3_finalize(write);
    write = nullptr;
    DropPieceStatements();
    db.reset();
    path.clear();
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
    batchDepth = 0;
    batchFailed = false;
    Forget();
  }
};

std::recursive_mutex g_mu;
Store g_store;
std::string g_refusal;  // why the last Open refused its path outright

#if MERGEBOARD_DEVELOPER
// Developer builds can end the process the moment it is about to make its Nth commit
// (MB_PREFS_KILL_AT_COMMIT=N), so a test can check what a kill at that commit leaves behind.
long long g_commits = 0;
long long g_killAt = 0;
void KillAtFromEnvironment() {
  const char* v = std::getenv("MB_PREFS_KILL_AT_COMMIT");
  if (v && *v) {
    g_killAt = std::atoll(v);
    g_commits = 0;
  }
}
void AboutToCommit() {
  if (g_store.path.empty()) return;
  ++g_commits;
  if (g_killAt > 0 && g_commits == g_killAt) ::kill(::getpid(), SIGKILL);
}
#else
void KillAtFromEnvironment() {}
void AboutToCommit() {}
#endif

// Every use of the store's connection is under g_mu, so SQLite's own locks around each call (and
// its allocation counters, one more lock per allocation) are the same work again.
constexpr int kNoMutex = SQLITE_OPEN_NOMUTEX;
void ConfigureSqlite() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });  // refused once SQLite runs
}

void OpenMemory() {
  ConfigureSqlite();
  g_store.Reset();
  g_store.db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | kNoMutex);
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
    ConfigureSqlite();
    g_store.db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | kNoMutex, 2000,
                                                    prefs_vfs::Name());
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
    // Some builds of SQLite zero every freed page; the store keeps no secrets, and a move frees the
    // pages of the board record it replaces, so that would double what each commit writes.
    g_store.db->exec("PRAGMA secure_delete=OFF");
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

uint32_t Word(const unsigned char* p, bool bigEndian) {
  if (bigEndian) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

void WalSum(const unsigned char* d, size_t n, bool bigEndian, uint32_t& s0, uint32_t& s1) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    s0 += Word(d + i, bigEndian) + s1;
    s1 += Word(d + i + 4, bigEndian) + s0;
  }
}

// SQLite drops the frames of a write-ahead journal from the first one that fails its checksum
// on, without a word. Says what is dropped, or nothing when the journal reads to its end.
std::string WalDamage(const std::string& walPath) {
  std::error_code ec;
  if (!fs::is_regular_file(walPath, ec)) return "";
  const auto size = fs::file_size(walPath, ec);
  if (ec || size == 0) return "";
  std::ifstream in(walPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 32) return "its journal is cut short at " + std::to_string(bytes.size()) + " bytes";
  const uint32_t magic = Word(d, true);
  if (magic != 0x377f0682 && magic != 0x377f0683) return "its journal has no valid header";
  const bool be = magic & 1;
  uint32_t s0 = 0, s1 = 0;
  WalSum(d, 24, be, s0, s1);
  if (s0 != Word(d + 24, true) || s1 != Word(d + 28, true)) return "its journal's header fails its checksum";
  const uint32_t pageSize = Word(d + 8, true);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) return "its journal names a bad page size";
  const size_t frame = 24 + size_t(pageSize);
  int good = 0;
  for (size_t at = 32; at + 24 <= bytes.size(); at += frame) {
    const unsigned char* f = d + at;
    // Frames of an earlier round of the journal carry other salts; they are meant to be skipped.
    if (std::memcmp(f + 8, d + 16, 8) != 0) break;
    if (at + frame > bytes.size()) return "its journal ends inside frame " + std::to_string(good + 1) + ", a write cut short";
    WalSum(f, 8, be, s0, s1);
    WalSum(f + 24, pageSize, be, s0, s1);
    if (s0 != Word(f + 16, true) || s1 != Word(f + 20, true))
      return "its journal is damaged at frame " + std::to_string(good + 1) + "; the commits from there on are lost";
    ++good;
  }
  return "";
}

struct SalvageResult {
  int kept = 0;
  int skipped = 0;  // rows that read but hold no valid type
  int brokenLong = 0;  // long texts whose pieces could not all be read
  bool whole = true;
  std::string firstMissing, lastMissing, why;
};

// Copies every row of a damaged store that still reads into the open store. A damaged page stops
// a scan, so the table is read from both ends; what lies between the two stops is lost.
SalvageResult SalvageRows(const std::string& damaged) {
  SalvageResult r;
  std::error_code ec;
  static int s_copies = 0;
  const fs::path tmp = fs::temp_directory_path(ec) /
                       ("mb-salvage-" + std::to_string(::getpid()) + "-" + std::to_string(++s_copies));
  struct Row {
    int type;
    long long i;
    double f;
    std::string s;
  };
  std::vector<std::pair<std::string, Row>> rows;
  try {
    // A copy: reading a store in place may replay its journal into it, and the damaged file stays
    // as it was found.
    fs::create_directories(tmp);
    fs::copy_file(damaged, tmp / "p.db", fs::copy_options::overwrite_existing);
    if (fs::exists(damaged + "-wal", ec)) fs::copy_file(damaged + "-wal", tmp / "p.db-wal", fs::copy_options::overwrite_existing);
    SQLite::Database src((tmp / "p.db").string(), SQLite::OPEN_READWRITE);
    sqlite3_stmt* pieces = nullptr;  // absent when the store never had a long text
    if (sqlite3_prepare_v2(src.getHandle(), kPiecesReadSql, -1, &pieces, nullptr) != SQLITE_OK) pieces = nullptr;
    struct Finalize {
      sqlite3_stmt*& st;
      ~Finalize() { sqlite3_finalize(st); }
    } finalize{pieces};
    auto scan = [&](const char* sql, std::string& stop) {
      try {
        SQLite::Statement q(src, sql);
        while (q.executeStep()) {
          Row row{q.getColumn(1).getInt(), 0, 0, {}};
          const SQLite::Column v = q.getColumn(2);
          std::string why;
          if (row.type == kInt) row.i = v.getInt64();
          else if (row.type == kFloat) row.f = v.getDouble();
          else if (row.type == kString && !v.isBlob()) row.s = v.getString();
          else if (row.type == kString) {
            if (!pieces || !ReadPieces(src.getHandle(), pieces, q.getColumn(0).getString(), v.getBlob(), v.getBytes(),
                                       row.s, nullptr, why)) {
              ++r.brokenLong;
              continue;
            }
          } else {
            ++r.skipped;
            continue;
          }
          rows.emplace_back(q.getColumn(0).getString(), std::move(row));
          stop = rows.back().first;
        }
        return true;
      } catch (const std::exception& e) {
        r.why = e.what();
        return false;
      }
    };
    std::string upTo, downTo;
    if (!scan("SELECT key, type, value FROM prefs ORDER BY key", upTo)) {
      r.whole = false;
      scan("SELECT key, type, value FROM prefs ORDER BY key DESC", downTo);
      r.firstMissing = upTo;
      r.lastMissing = downTo;
    }
  } catch (const std::exception& e) {
    r.whole = false;
    r.why = e.what();
  }
  fs::remove_all(tmp, ec);
  if (rows.empty()) return r;
  try {
    Store& s = g_store;
    s.db->exec("BEGIN IMMEDIATE");
    for (auto& [key, row] : rows) {
      s.set->reset();
      s.set->bind(1, key);
      s.set->bind(2, row.type);
      if (row.type == kInt) s.set->bind(3, static_cast<int64_t>(row.i));
      else if (row.type == kFloat) s.set->bind(3, row.f);
      else s.set->bind(3, row.s);
      if (s.set->exec() > 0) ++r.kept;
      s.set->reset();
    }
    AboutToCommit();
    s.db->exec("COMMIT");
  } catch (const std::exception& e) {
    r.kept = 0;
    r.why = e.what();
    try {
      g_store.db->exec("ROLLBACK");
    } catch (...) {
    }
  }
  return r;
}

// A path the store must never replace: something that is there but is not a file.
bool NotARegularFile(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  return fs::exists(st) && !fs::is_regular_file(st);
}

bool ExecSimple(const char* sql, const char* what);
bool ExecPrepared(SQLite::Statement* st, const char* sql, const char* what);

// A failed statement inside a batch may have ended the batch's transaction; then the whole batch
// is lost and its commit must say so.
void NoteFailure() {
  if (g_store.batchDepth > 0 && g_store.db && sqlite3_get_autocommit(g_store.db->getHandle()))
    g_store.batchFailed = true;
  g_store.Forget();
}

// Steps a write once and makes it ready again (what it was bound to may go away after this).
bool Run(sqlite3* db, sqlite3_stmt* st, std::string& why) {
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE;
}

// The pieces' table with its statements; made (inside the write's transaction) when `make`.
bool PiecesTable(Store& s, bool make) {
  if (s.piecesTable == 1) return true;
  if (s.piecesTable == 0 && !make) return false;
  sqlite3* db = s.db->getHandle();
  if (s.piecesTable == -1 && !make) {
    sqlite3_stmt* q = nullptr;
    bool there = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs_chunks'", -1, &q,
                           nullptr) == SQLITE_OK)
      there = sqlite3_step(q) == SQLITE_ROW;
    sqlite3_finalize(q);
    if (!there) {
      s.piecesTable = 0;
      return false;
    }
  }
  if (make && sqlite3_exec(db, kPiecesTableSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Debug::LogError(std::string("[PlayerPrefs] The table for long texts cannot be made: ") + sqlite3_errmsg(db));
    return false;
  }
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&s.piecePut, "INSERT OR REPLACE INTO prefs_chunks (key, ord, data) VALUES (?1, ?2, ?3)"},
      {&s.pieceDrop, "DELETE FROM prefs_chunks WHERE key = ?1 AND ord = ?2"},
      {&s.piecesDrop, "DELETE FROM prefs_chunks WHERE key = ?1"},
      {&s.piecesRead, kPiecesReadSql},
  };
  for (const auto& [st, sql] : statements) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK) {
      Debug::LogError(std::string("[PlayerPrefs] The table for long texts cannot be used: ") + sqlite3_errmsg(db));
      s.DropPieceStatements();
      return false;
    }
  }
  s.piecesTable = 1;
  return true;
}

// True when the file keeps key in pieces (or cannot say for sure: dropping no pieces is harmless).
bool InPieces(Store& s, const std::string& key) {
  if (!PiecesTable(s, false)) return false;
  if (!s.piecesKnown) {
    s.inPieces.clear();
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(s.db->getHandle(), "SELECT key FROM prefs WHERE typeof(value) = 'blob'", -1, &q, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(q)) == SQLITE_ROW)
        s.inPieces.emplace(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                           static_cast<size_t>(sqlite3_column_bytes(q, 0)));
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return true;
    s.piecesKnown = true;
  }
  return s.inPieces.count(key) > 0;
}

// A write of several statements is a transaction of its own outside a batch; inside one, its
// failure fails the batch, which would otherwise commit the half of it that was made.
struct Several {
  Store& s;
  bool needed;
  bool own;
  Several(Store& st, bool several) : s(st), needed(several), own(several && st.batchDepth == 0) {}
  bool Begin() { return !own || ExecPrepared(s.begin.get(), "BEGIN IMMEDIATE", "Starting a write"); }
  bool End(bool ok) {
    if (!own) {
      if (!ok && needed) s.batchFailed = true;
      return ok;
    }
    if (ok) {
      AboutToCommit();
      if (ExecPrepared(s.commit.get(), "COMMIT", "Committing a write")) return true;
    }
    if (!sqlite3_get_autocommit(s.db->getHandle())) ExecSimple("ROLLBACK", "Rolling back a write");
    return false;
  }
};

void Remember(Store& s, const std::string& key, int type, const auto& value) {
  Store::Known& k = s.known[key];
  k.present = true;
  k.type = type;
  if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int64_t>) k.i = value;
  if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>) k.f = value;
  if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) s.knownText[key] = value;
  else s.knownText.erase(key);
  s.layouts.erase(key);
}

// A long text as pieces: only the pieces that changed since the text the store last wrote or
// read for this key are written, with the mark in the key's own row, in one transaction.
bool WriteLong(Store& s, const std::string& key, const std::string& value) {
  Several tx(s, true);
  if (!tx.Begin()) return false;
  sqlite3* db = s.db->getHandle();
  prefs_chunks::Plan plan;
  std::string oldMark;
  const auto lay = s.layouts.find(key);
  const auto text = s.knownText.find(key);
  if (lay != s.layouts.end() && text != s.knownText.end()) {
    plan = prefs_chunks::Replan(text->second, lay->second, value);
    oldMark = Mark(text->second.size(), static_cast<uint32_t>(lay->second.size()));
  } else {
    plan = prefs_chunks::Fresh(value);
  }
  std::string why;
  bool ok = PiecesTable(s, true);
  if (!ok) why = "the table for long texts cannot be used";
  auto bindKey = [&](sqlite3_stmt* st) {
    return sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
  };
  if (ok && plan.fresh) ok = bindKey(s.piecesDrop) && Run(db, s.piecesDrop, why);
  for (size_t i = 0; ok && i < plan.drop.size(); ++i)
    ok = bindKey(s.pieceDrop) && sqlite3_bind_int64(s.pieceDrop, 2, plan.drop[i]) == SQLITE_OK &&
         Run(db, s.pieceDrop, why);
  for (size_t i = 0; ok && i < plan.put.size(); ++i) {
    const prefs_chunks::Piece& p = plan.pieces[plan.put[i]];
    ok = bindKey(s.piecePut) && sqlite3_bind_int64(s.piecePut, 2, p.ord) == SQLITE_OK &&
         sqlite3_bind_blob(s.piecePut, 3, value.data() + p.off, static_cast<int>(p.len), SQLITE_STATIC) == SQLITE_OK &&
         Run(db, s.piecePut, why);
  }
  const std::string mark = Mark(value.size(), static_cast<uint32_t>(plan.pieces.size()));
  if (ok && mark != oldMark)
    ok = bindKey(s.write) && sqlite3_bind_int(s.write, 2, kString) == SQLITE_OK &&
         sqlite3_bind_blob(s.write, 3, mark.data(), kMarkSize, SQLITE_STATIC) == SQLITE_OK && Run(db, s.write, why);
  if (!ok) {
    for (sqlite3_stmt* st : {s.piecesDrop, s.pieceDrop, s.piecePut, s.write}) {
      if (!st) continue;
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
  if (tx.End(ok) && ok) {
    Remember(s, key, kString, value);
    s.layouts[key] = std::move(plan.pieces);
    if (s.piecesKnown) s.inPieces.insert(key);
    return true;
  }
  Debug::LogError("[PlayerPrefs] Could not save string '" + key + "': " + (why.empty() ? "its commit failed" : why));
  NoteFailure();
  return false;
}

bool Write(const std::string& key, int type, const auto& value, const char* what) {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.batchFailed) {
    Debug::LogError("[PlayerPrefs] Could not save '" + key + "': the batch it belongs to already failed");
    return false;
  }
  if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
    // what the file already holds: a move's counters often stay as they were
    if (auto it = s.known.find(key); it != s.known.end() && it->second.present && it->second.type == type) {
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int64_t>) {
        if (it->second.i == value) return true;
      } else if (std::bit_cast<uint64_t>(it->second.f) == std::bit_cast<uint64_t>(value)) {
        return true;
      }
    }
  } else {
    if (auto it = s.knownText.find(key); it != s.knownText.end() && it->second == value) return true;
    if (value.size() >= prefs_chunks::kLongFrom) return WriteLong(s, key, value);
  }
  // a short value over a long one takes its pieces away with it
  const bool hadPieces = InPieces(s, key);
  Several tx(s, hadPieces);
  if (!tx.Begin()) return false;
  sqlite3_stmt* st = s.write;
  sqlite3_reset(st);
  int rc = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, type);
  if (rc == SQLITE_OK) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
      rc = sqlite3_bind_text64(st, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int64_t>)
      rc = sqlite3_bind_int64(st, 3, value);
    else
      rc = sqlite3_bind_double(st, 3, value);
  }
  if (rc == SQLITE_OK) {
    if (s.batchDepth == 0 && !tx.own) AboutToCommit();
    rc = sqlite3_step(st);
  }
  std::string why = rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(s.db->getHandle()));
  sqlite3_reset(st);
  // the key and the text were bound without a copy: nothing may point at them after this
  sqlite3_clear_bindings(st);
  if (rc == SQLITE_DONE && hadPieces &&
      !(sqlite3_bind_text(s.piecesDrop, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK &&
        Run(s.db->getHandle(), s.piecesDrop, why)))
    rc = SQLITE_ERROR;
  if (tx.End(rc == SQLITE_DONE) && rc == SQLITE_DONE) {
    Remember(s, key, type, value);
    s.inPieces.erase(key);
    return true;
  }
  Debug::LogError(std::string("[PlayerPrefs] Could not save ") + what + " '" + key + "': " +
                  (why.empty() ? "its commit failed" : why));
  NoteFailure();
  return false;
}

// The text of a long value's row, from its pieces; false (and why) when they cannot be read.
bool JoinPieces(Store& s, const std::string& key, const SQLite::Column& mark, std::string& out,
                std::vector<prefs_chunks::Piece>* pieces, std::string& why) {
  if (!PiecesTable(s, false)) {
    why = "the table of its pieces is missing";
    return false;
  }
  return ReadPieces(s.db->getHandle(), s.piecesRead, key, mark.getBlob(), mark.getBytes(), out, pieces, why);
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

// Read for the number getters: from what is known, else from the file (and then known).
template <class Fn>
void ReadNumber(const std::string& key, Fn&& fn) {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (auto it = s.known.find(key); it != s.known.end()) {
    if (it->second.present) fn(it->second);
    return;
  }
  Store::Known k;
  const bool read = Read(key, [&](int type, const SQLite::Column& c) {
    k.present = true;
    k.type = type;
    if (type == kInt) k.i = c.getInt64();
    else if (type == kFloat) k.f = c.getDouble();
  });
  // an unreadable key is asked again next time rather than taken as absent
  if (!read && !s.batchFailed) {
    try {
      s.has->reset();
      s.has->bind(1, key);
      const bool there = s.has->executeStep();
      s.has->reset();
      if (there) return;
    } catch (const std::exception&) {
      return;
    }
  }
  s.known[key] = k;
  if (k.present) fn(k);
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
  g_refusal.clear();
  KillAtFromEnvironment();
  if (filePath.empty()) {
    Debug::LogError("[PlayerPrefs] Open with an empty path; using an in-memory store");
    OpenMemory();
    return false;
  }
  // A folder, a device or a pipe where the store should be is someone else's: never moved or
  // replaced.
  if (NotARegularFile(filePath)) {
    g_refusal = RefusalFor(filePath);
    Debug::LogError("[PlayerPrefs] Store " + g_refusal + "; nothing will be saved this run");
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

  // One copy of the game per store: a second one would interleave its writes with ours.
  int lockFd = ::open((filePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd);
    g_refusal = "'" + filePath + "' is in use by another copy of the game";
    Debug::LogError("[PlayerPrefs] Store " + g_refusal + "; nothing will be saved this run");
    FallBackToMemory(filePath);
    return false;
  }
  auto keepLock = [&] {
    g_store.lockFd = lockFd;
    lockFd = -1;
  };

  if (fs::is_regular_file(filePath, ec) && fs::file_size(filePath, ec) == 0 && !ec &&
      !(fs::exists(filePath + "-wal", ec) && fs::file_size(filePath + "-wal", ec) > 0))
    Debug::LogWarning("[PlayerPrefs] Store '" + filePath + "' is empty (0 bytes); a fresh store is started");
  if (const std::string wal = WalDamage(filePath + "-wal"); !wal.empty())
    Debug::LogError("[PlayerPrefs] Store '" + filePath + "': " + wal);

  std::string why;
  OpenResult r = OpenFile(filePath, why);
  if (r == OpenResult::Ok) {
    keepLock();
    return true;
  }

  if (r == OpenResult::Corrupt) {
    std::string movedTo;
    if (!MoveAside(filePath, movedTo)) {
      Debug::LogError("[PlayerPrefs] Store '" + filePath + "' is corrupt (" + why +
                      ") and cannot be moved aside; nothing will be saved this run");
      if (lockFd >= 0) ::close(lockFd);
      OpenMemory();
      return false;
    }
    Debug::LogError("[PlayerPrefs] Store '" + filePath + "' is corrupt (" + why + "); moved aside as '" + movedTo +
                    "', starting with a fresh store");
    r = OpenFile(filePath, why);
    if (r == OpenResult::Ok) {
      keepLock();
      const SalvageResult got = SalvageRows(movedTo);
      if (got.brokenLong)
        Debug::LogError("[PlayerPrefs] " + std::to_string(got.brokenLong) +
                        " long texts of the damaged store had pieces missing or damaged; their defaults are used");
      if (got.whole && got.skipped == 0 && got.brokenLong == 0)
        Debug::LogWarning("[PlayerPrefs] All " + std::to_string(got.kept) + " keys of the damaged store were read back");
      else if (got.kept == 0)
        Debug::LogError("[PlayerPrefs] No key of the damaged store could be read (" + got.why + ")");
      else
        Debug::LogError("[PlayerPrefs] " + std::to_string(got.kept) + " keys of the damaged store were read back; " +
                        (got.whole ? std::string()
                                   : "the keys after '" + got.firstMissing + "' and before '" + got.lastMissing +
                                         "' could not be read (" + got.why + ")") +
                        (got.skipped ? (got.whole ? "" : "; ") + std::to_string(got.skipped) + " rows had no valid type"
                                     : std::string()));
      return true;
    }
    if (lockFd >= 0) ::close(lockFd);
    Debug::LogError("[PlayerPrefs] A fresh store cannot be made at '" + filePath + "' (" + why +
                    "); nothing will be saved this run");
    OpenMemory();
    return false;
  }

  if (lockFd >= 0) ::close(lockFd);
  // Read-only or unavailable (busy, disk error, no permission): the file is left untouched, since
  // it may hold everything the player earned.
  Debug::LogError("[PlayerPrefs] Store '" + filePath + "' cannot be written (" + why +
                  "); nothing will be saved this run");
  FallBackToMemory(filePath);
  return false;
}

std::string PlayerPrefs::RefusalFor(const std::string& filePath) {
  if (NotARegularFile(filePath)) return "'" + filePath + "' is not a regular file";
  std::lock_guard lock(g_mu);
  if (g_store.path == filePath) return "";  // ours
  const int fd = ::open((filePath + ".lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return "";
  std::string why;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) why = "'" + filePath + "' is in use by another copy of the game";
  ::close(fd);  // closing drops the probe's lock
  return why;
}

std::string PlayerPrefs::Refusal() {
  std::lock_guard lock(g_mu);
  return g_refusal;
}

#if MERGEBOARD_DEVELOPER
long long PlayerPrefs::CommitCount() {
  std::lock_guard lock(g_mu);
  return g_commits;
}

void PlayerPrefs::KillAtCommit(long long n) {
  std::lock_guard lock(g_mu);
  g_killAt = n;
  g_commits = 0;
}
#endif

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

namespace {
const char* TypeName(int type) { return type == kInt ? "an int" : type == kFloat ? "a float" : "a string"; }

// A key read as another type than it is kept as reads as the default: said once per key and run,
// since a record read so is about to be written over.
void NoteMismatch(const std::string& key, int kept, int asked) {
  static std::set<std::string> told;
  if (!told.insert(key).second) return;
  Debug::LogWarning("[PlayerPrefs] '" + key + "' is kept as " + TypeName(kept) + " and was read as " +
                    TypeName(asked) + "; the default is used");
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
  int out = def;
  ReadNumber(key, [&](const Store::Known& k) {
    if (k.type != kInt) return NoteMismatch(key, k.type, kInt);
    const int64_t v = k.i;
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
  ReadNumber(key, [&](const Store::Known& k) {
    if (k.type != kFloat) return NoteMismatch(key, k.type, kFloat);
    out = static_cast<float>(k.f);
  });
  return out;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  std::string out = def;
  Read(key, [&](int type, const SQLite::Column& c) {
    if (type != kString) return NoteMismatch(key, type, kString);
    if (!c.isBlob()) {
      out = c.getString();
      return;
    }
    Store& s = g_store;
    std::string text, why;
    std::vector<prefs_chunks::Piece> pieces;
    if (!JoinPieces(s, key, c, text, &pieces, why)) {
      Debug::LogError("[PlayerPrefs] '" + key + "' cannot be read: " + why + "; the default is used");
      return;
    }
    // what the file holds, so the next write of it rewrites only what changed
    s.knownText[key] = text;
    s.layouts[key] = std::move(pieces);
    out = std::move(text);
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
  if (auto it = s.known.find(key); it != s.known.end()) return it->second.present;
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
  const bool hadPieces = InPieces(s, key);
  Several tx(s, hadPieces);
  if (!tx.Begin()) return false;
  std::string why;
  try {
    s.del->reset();
    s.del->bind(1, key);
    if (s.batchDepth == 0 && !tx.own) AboutToCommit();
    s.del->exec();
    s.del->reset();
  } catch (const std::exception& e) {
    why = e.what();
    try {
      s.del->reset();
    } catch (...) {
    }
  }
  if (why.empty() && hadPieces &&
      !(sqlite3_bind_text(s.piecesDrop, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK &&
        Run(s.db->getHandle(), s.piecesDrop, why)) &&
      why.empty())
    why = "its pieces could not be dropped";
  if (tx.End(why.empty()) && why.empty()) {
    s.known[key] = Store::Known{};
    s.knownText.erase(key);
    s.layouts.erase(key);
    s.inPieces.erase(key);
    return true;
  }
  Debug::LogError("[PlayerPrefs] Could not delete '" + key + "': " + (why.empty() ? "its commit failed" : why));
  NoteFailure();
  return false;
}

bool PlayerPrefs::DeleteAll() {
  std::lock_guard lock(g_mu);
  Store& s = S();
  if (s.batchFailed) return false;
  const bool pieces = PiecesTable(s, false);
  Several tx(s, pieces);
  if (!tx.Begin()) return false;
  if (s.batchDepth == 0 && !tx.own) AboutToCommit();
  s.Forget();
  const bool ok = ExecSimple("DELETE FROM prefs", "DeleteAll") &&
                  (!pieces || ExecSimple("DELETE FROM prefs_chunks", "DeleteAll"));
  return tx.End(ok) && ok;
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
    s.Forget();
    if (!sqlite3_get_autocommit(s.db->getHandle())) ExecSimple("ROLLBACK", "Rolling back a failed batch");
    Debug::LogError("[PlayerPrefs] A batch failed; none of its writes were saved");
    return false;
  }
  AboutToCommit();
  if (ExecPrepared(s.commit.get(), "COMMIT", "Committing a batch")) return true;
  s.Forget();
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
  s.Forget();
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
        if (!v.isBlob()) {
          e.s = v.getString();
        } else if (std::string why; !JoinPieces(S(), e.key, v, e.s, nullptr, why)) {
          Debug::LogError("[PlayerPrefs] '" + e.key + "' cannot be read: " + why + "; left out");
          continue;
        }
      }
      out.push_back(std::move(e));
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[PlayerPrefs] Listing the keys failed: ") + e.what());
  }
  return out;
}

PrefsBatch::PrefsBatch(const char* what) : what_(what), exceptions_(std::uncaught_exceptions()) {
  PlayerPrefs::BeginBatch();
  // A nested batch counts its level even when it begins on a failed one; an outermost one that
  // could not begin has no level to end.
  open_ = PlayerPrefs::InBatch();
}

PrefsBatch::~PrefsBatch() {
  if (!open_) return;
  if (std::uncaught_exceptions() > exceptions_) {
    open_ = false;
    Debug::LogError(std::string("[PlayerPrefs] Nothing of ") + what_ + " was saved: it ended in an error");
    PlayerPrefs::RollbackBatch();
    return;
  }
  Commit();
}

bool PrefsBatch::Commit() {
  if (!open_) return false;
  open_ = false;
  if (PlayerPrefs::CommitBatch()) return true;
  Debug::LogError(std::string("[PlayerPrefs] Nothing of ") + what_ + " was saved");
  return false;
}

}  // namespace eng
