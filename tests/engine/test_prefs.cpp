#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <climits>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "engine/prefs_chunks.h"
#include "engine/prefs_vfs.h"
#include "support/temp_dir.h"

using eng::Debug;
using eng::PlayerPrefs;
using eng::PrefEntry;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { file_ = (dir_ / "store" / "prefs.db").string(); }
  void TearDown() override {
    PlayerPrefs::Close();
    Debug::EndCapture();
  }
  // Runs body in a child process; body returns the child's exit code. Returns the child's pid.
  static pid_t Child(const std::function<int(int writeFd)>& body, int& readFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      _exit(body(fds[1]));
    }
    close(fds[1]);
    readFd = fds[0];
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_ / "store"))
      if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
          e.path().filename().string().find("-wal") == std::string::npos &&
          e.path().filename().string().find("-shm") == std::string::npos)
        out.push_back(e.path());
    return out;
  }

  // What a plain reader of the file finds for key, without the store's code.
  std::string RawText(const std::string& key) const { return RawOne(key, kRawTextSql); }
  // Rows of key in the long texts' table; -1 when the file has no such table.
  long long RawPieces(const std::string& key) const {
    const std::string n = RawOne(key, "SELECT count(*) FROM prefs_chunks WHERE key = ?1");
    return n == "(none)" ? -1 : std::stoll(n);
  }
  std::string RawOne(const std::string& key, const char* sql) const {
    sqlite3* raw = nullptr;
    std::string out = "(none)";
    if (sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
          out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return out;
  }
  // A store as an older version left it: `schema` run on a new file, then the board text saved
  // whole under "Merged_Classic".
  void WriteOlderStore(const char* schema, const std::string& board) const {
    fs::create_directories(dir_ / "store");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES ('Merged_Classic', 2, ?1)", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, board.c_str(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  static constexpr const char* kRawTextSql =
      "SELECT CASE WHEN typeof(value) = 'blob' THEN (SELECT group_concat(data, '') FROM"
      " (SELECT data FROM prefs_chunks WHERE key = ?1 ORDER BY ord)) ELSE value END FROM prefs WHERE key = ?1";

  TempDir dir_;
  std::string file_;
};

// A saved board's shape at a move: a head, then undo snapshots, the oldest dropped past a hundred.
std::string LongBoard(int move) {
  std::string s = "{\"score\":" + std::to_string(move * 13) + ",\"fieldSaves\":[";
  const int last = move + 50;
  for (int k = std::max(0, move - 50); k < last; ++k) {
    s += "{\"score\":" + std::to_string(k * 7) + ",\"field\":[";
    for (int c = 0; c < 25; ++c) s += std::to_string((c + k) % 9) + (c < 24 ? "," : "");
    s += std::string("]}") + (k + 1 < last ? "," : "");
  }
  return s + "],\"moves\":" + std::to_string(move) + "}";
}

// Each value of a block has the block's number in it, so a torn or mixed value shows.
std::string Pattern(int n, size_t size) {
  std::string head = "#" + std::to_string(n) + "#";
  std::string s;
  while (s.size() < size) s += head;
  return s;
}

TEST_F(PrefsTest, EachTypeRoundTripsAndSurvivesReopen) {
  const std::string nul("a\0b", 3);
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  struct IntCase { const char* key; int v; } ints[] = {{"zero", 0}, {"max", INT_MAX}, {"min", INT_MIN}, {"neg", -7}};
  struct FloatCase { const char* key; float v; } floats[] = {
      {"tenth", 0.1f}, {"tiny", FLT_TRUE_MIN}, {"huge", -FLT_MAX}, {"one", 1.0f}};
  struct StrCase { const char* key; std::string v; } strs[] = {
      {"empty", ""}, {"utf8", "Ann \xC3\xBC \xF0\x9F\x98\x80"}, {"long", Pattern(3, 100000)}, {"nul", nul}};
  for (auto& c : ints) ASSERT_TRUE(PlayerPrefs::SetInt(c.key, c.v));
  for (auto& c : floats) ASSERT_TRUE(PlayerPrefs::SetFloat(c.key, c.v));
  for (auto& c : strs) ASSERT_TRUE(PlayerPrefs::SetString(c.key, c.v));

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
    for (auto& c : ints) EXPECT_EQ(PlayerPrefs::GetInt(c.key, 42), c.v) << c.key;
    for (auto& c : floats) EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 42), c.v) << c.key;
    for (auto& c : strs) EXPECT_EQ(PlayerPrefs::GetString(c.key, "x"), c.v) << c.key;
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
  }
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_EQ(PlayerPrefs::FilePath(), file_);
}

TEST_F(PrefsTest, KeyOfAnotherTypeReadsAsDefault) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("Coin", 40);
  EXPECT_EQ(PlayerPrefs::GetFloat("Coin", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Coin", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 40);

  // A new type replaces the old value entirely.
  PlayerPrefs::SetString("Coin", "40");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("Coin"), "40");
  PlayerPrefs::SetFloat("Coin", 2.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("Coin"), 2.5f);

  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetString("Missing", "d"), "d");
}

// A key read as another type is about to be written over: that is said, once per key.
TEST_F(PrefsTest, AReadOfAnotherTypeIsLoggedOnce) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetString("typed_s", "x");
  PlayerPrefs::SetInt("typed_i", 1);
  Debug::BeginCapture();
  EXPECT_EQ(PlayerPrefs::GetInt("typed_s", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetInt("typed_s", 9), 9);
  EXPECT_EQ(PlayerPrefs::GetString("typed_i", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("typed_i", 9), 1);
  const auto lines = Debug::EndCapture();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].second, "[PlayerPrefs] 'typed_s' is kept as a string and was read as an int; the default is used");
  EXPECT_EQ(lines[1].second, "[PlayerPrefs] 'typed_i' is kept as an int and was read as a string; the default is used");
}

TEST_F(PrefsTest, HasDeleteAndSortedListing) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetFloat("C", 0.5f);
  std::vector<PrefEntry> all = PlayerPrefs::All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "C");  // byte order: upper case first
  EXPECT_EQ(all[0].type, PrefEntry::Type::Float);
  EXPECT_EQ(all[0].f, 0.5);
  EXPECT_EQ(all[1].key, "a");
  EXPECT_EQ(all[1].type, PrefEntry::Type::Int);
  EXPECT_EQ(all[1].i, 1);
  EXPECT_EQ(all[2].type, PrefEntry::Type::String);
  EXPECT_EQ(all[2].s, "two");

  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::DeleteKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::DeleteKey("a"));  // deleting what is not there is no failure
  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  EXPECT_TRUE(PlayerPrefs::All().empty());
}

TEST_F(PrefsTest, KeysAndValuesThatLookLikeSqlStayInert) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("Coin", 40);
  const std::string nasty[] = {
      "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs; --", "\"quoted\" key", "it's", "%", "_",
      "?1", "key' OR '1'='1", "x\"); PRAGMA writable_schema=1; --"};
  for (const auto& k : nasty) {
    ASSERT_TRUE(PlayerPrefs::SetString(k, k));
    ASSERT_TRUE(PlayerPrefs::SetString("v" + k, "') ; DELETE FROM prefs; --" + k));
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
  for (const auto& k : nasty) {
    EXPECT_EQ(PlayerPrefs::GetString(k), k);
    EXPECT_TRUE(PlayerPrefs::HasKey(k));
  }
  EXPECT_FALSE(PlayerPrefs::HasKey("key"));  // the OR trick matches nothing
  EXPECT_EQ(PlayerPrefs::All().size(), 1u + 2 * std::size(nasty));
  EXPECT_TRUE(PlayerPrefs::DeleteKey("key' OR '1'='1"));
  EXPECT_EQ(PlayerPrefs::All().size(), 2 * std::size(nasty));
}

TEST_F(PrefsTest, BatchCommitsTogetherOrNotAtAll) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("Coin", 10);

  ASSERT_TRUE(PlayerPrefs::BeginBatch());
  PlayerPrefs::SetInt("Coin", 20);
  PlayerPrefs::SetString("Board", "[1,2]");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 20);  // the batch sees its own writes
  PlayerPrefs::RollbackBatch();
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 10);
  EXPECT_FALSE(PlayerPrefs::HasKey("Board"));

  ASSERT_TRUE(PlayerPrefs::BeginBatch());
  ASSERT_TRUE(PlayerPrefs::BeginBatch());  // nested: only the outer commit writes
  PlayerPrefs::SetInt("Coin", 30);
  EXPECT_TRUE(PlayerPrefs::CommitBatch());
  EXPECT_TRUE(PlayerPrefs::InBatch());
  PlayerPrefs::SetString("Board", "[3]");
  EXPECT_TRUE(PlayerPrefs::CommitBatch());
  EXPECT_FALSE(PlayerPrefs::InBatch());

  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 30);
  EXPECT_EQ(PlayerPrefs::GetString("Board"), "[3]");

  Debug::BeginCapture();
  EXPECT_FALSE(PlayerPrefs::CommitBatch());
  EXPECT_TRUE(Debug::CapturedContains("[PlayerPrefs] CommitBatch without BeginBatch"));
}

// A commit of several pages goes to the journal in one write, made before the commit returns:
// a reader of the file itself (without the store's file layer) sees all of it at once.
TEST_F(PrefsTest, ACommitReachesTheFileInOneWriteBeforeItReturns) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("Coin", 1);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto rawRead = [raw](const char* key) {
    sqlite3_stmt* st = nullptr;
    std::string out = "(absent)";
    // a long text's row holds a mark, its pieces are rows of their own
    sqlite3_prepare_v2(raw,
                       "SELECT CASE WHEN typeof(value) = 'blob' THEN (SELECT group_concat(data, '') FROM"
                       " (SELECT data FROM prefs_chunks WHERE key = ?1 ORDER BY ord)) ELSE value END"
                       " FROM prefs WHERE key = ?1",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  };
  for (int round = 2; round <= 4; ++round) {
    const long long before = eng::prefs_vfs::JournalWrites();
    ASSERT_TRUE(PlayerPrefs::BeginBatch());
    PlayerPrefs::SetInt("Coin", round);
    PlayerPrefs::SetString("Board", Pattern(round, 9700));  // three pages beyond its row
    PlayerPrefs::SetInt("Gem", round * 10);
    ASSERT_TRUE(PlayerPrefs::CommitBatch());
    EXPECT_EQ(eng::prefs_vfs::JournalWrites() - before, 1) << round;
    EXPECT_EQ(rawRead("Coin"), std::to_string(round));
    EXPECT_EQ(rawRead("Board"), Pattern(round, 9700));
    EXPECT_EQ(rawRead("Gem"), std::to_string(round * 10));
  }
  // a plain write is a commit of its own
  const long long before = eng::prefs_vfs::JournalWrites();
  ASSERT_TRUE(PlayerPrefs::SetString("Board", Pattern(5, 9700)));
  EXPECT_EQ(eng::prefs_vfs::JournalWrites() - before, 1);
  EXPECT_EQ(rawRead("Board"), Pattern(5, 9700));
  sqlite3_close(raw);
}

TEST_F(PrefsTest, ClosingDuringABatchDropsIt) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("kept", 1);
  PlayerPrefs::BeginBatch();
  PlayerPrefs::SetInt("dropped", 1);
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
  EXPECT_FALSE(PlayerPrefs::HasKey("dropped"));
  EXPECT_FALSE(PlayerPrefs::InBatch());
}

TEST_F(PrefsTest, KillInTheMiddleOfABatchKeepsEveryCommittedKeyAndNoneOfTheBatch) {
  int readFd = -1;
  const std::string file = file_;
  const pid_t pid = Child(
      [file](int fd) {
        if (!PlayerPrefs::Open(file)) return 2;
        for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("committed_" + std::to_string(i), i);
        PlayerPrefs::SetString("big", Pattern(1, 300000));
        PlayerPrefs::SetFloat("volume", 0.75f);
        PlayerPrefs::BeginBatch();
        for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("batch_" + std::to_string(i), i);
        PlayerPrefs::SetInt("committed_0", -1);
        PlayerPrefs::SetString("big", Pattern(2, 300000));
        // More than the page cache holds, so uncommitted pages reach the journal file.
        for (int i = 0; i < 20; ++i) PlayerPrefs::SetString("batch_blob_" + std::to_string(i), Pattern(i, 250000));
        if (write(fd, "x", 1) != 1) return 3;
        pause();
        return 0;
      },
      readFd);
  ASSERT_GT(pid, 0);
  char c = 0;
  ASSERT_EQ(read(readFd, &c, 1), 1);
  close(readFd);
  kill(pid, SIGKILL);
  const int status = Wait(pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  ASSERT_TRUE(PlayerPrefs::Open(file_));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(PlayerPrefs::GetInt("committed_" + std::to_string(i), -99), i);
  EXPECT_EQ(PlayerPrefs::GetString("big"), Pattern(1, 300000));
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  for (const auto& e : PlayerPrefs::All()) EXPECT_EQ(e.key.rfind("batch_", 0), std::string::npos) << e.key;
  EXPECT_EQ(PlayerPrefs::All().size(), 52u);
}

TEST_F(PrefsTest, KillDuringSteadyWritesNeverTearsAValue) {
  int readFd = -1;
  const std::string file = file_;
  const pid_t pid = Child(
      [file](int fd) {
        if (!PlayerPrefs::Open(file)) return 2;
        for (int i = 0;; ++i) {
          PlayerPrefs::SetString("board", Pattern(i, 40000));
          PlayerPrefs::SetInt("moves", i);
          if (write(fd, &i, sizeof i) != sizeof i) return 3;
        }
      },
      readFd);
  ASSERT_GT(pid, 0);
  int last = -1, v = 0;
  while (last < 300 && read(readFd, &v, sizeof v) == sizeof v) last = v;
  usleep(1500);  // right after a report the child has not started its next write yet
  kill(pid, SIGKILL);
  Wait(pid);
  while (read(readFd, &v, sizeof v) == sizeof v) last = v;  // reported before the kill: committed
  close(readFd);
  ASSERT_GE(last, 300);

  ASSERT_TRUE(PlayerPrefs::Open(file_));
  const int moves = PlayerPrefs::GetInt("moves", -1);
  EXPECT_GE(moves, last);
  const std::string board = PlayerPrefs::GetString("board");
  // The board is written before the move count, so it is from that move or the next one.
  const bool matches = board == Pattern(moves, 40000) || board == Pattern(moves + 1, 40000);
  EXPECT_TRUE(matches) << "moves " << moves << ", board starts " << board.substr(0, 20);
}

TEST_F(PrefsTest, CorruptFilesAreMovedAsideAndPlayGoesOn) {
  // A real store, then cut in half.
  std::string truncated;
  {
    TempDir tmp;
    const std::string f = (tmp / "p.db").string();
    ASSERT_TRUE(PlayerPrefs::Open(f));
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("k" + std::to_string(i), Pattern(i, 2000));
    PlayerPrefs::Close();
    const std::string whole = tmp.Read("p.db");
    ASSERT_GT(whole.size(), 100000u);
    truncated = whole.substr(0, whole.size() / 2);
  }
  std::string garbage;
  for (int i = 0; i < 10000; ++i) garbage += static_cast<char>((i * 7919 + 13) & 0xFF);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"garbage", garbage}, {"truncated store", truncated}, {"text", "Coin=40\n"}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "store");
    dir_.Write("store/prefs.db", c.bytes);
    Debug::BeginCapture();
    EXPECT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(Debug::CapturedContains("[PlayerPrefs] Store '" + file_ + "' is corrupt"));
    EXPECT_TRUE(Debug::CapturedContains("moved aside as"));
    Debug::EndCapture();

    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    // <file>.corrupt-yyyyMMddHHmmss
    const std::string suffix = moved[0].filename().string().substr(std::string("prefs.db.corrupt-").size());
    EXPECT_EQ(suffix.size(), 14u);
    EXPECT_EQ(suffix.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(dir_.Read(("store/" + moved[0].filename().string())), c.bytes);

    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 5), 5);
    EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 6));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 6);
    PlayerPrefs::Close();
  }
}

TEST_F(PrefsTest, ADatabaseThatIsNotAPreferenceStoreIsMovedAside) {
  fs::create_directories(dir_ / "store");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, payload BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  Debug::BeginCapture();
  EXPECT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(Debug::CapturedContains("moved aside as"));
  EXPECT_EQ(MovedAside().size(), 1u);
  EXPECT_TRUE(PlayerPrefs::SetString("NickName", "Ann"));
  EXPECT_EQ(PlayerPrefs::GetString("NickName"), "Ann");
}

// Stores written by earlier versions spelled the type rule as an IN list; they open with every
// row, and the rule still holds after the table is rebuilt.
TEST_F(PrefsTest, AStoreWithTheOlderTableKeepsEveryRowAndItsTypeRule) {
  const std::string board = Pattern(7, 9700);
  ASSERT_NO_FATAL_FAILURE(WriteOlderStore("PRAGMA journal_mode=WAL;"
                                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                                          " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), value) WITHOUT ROWID;"
                                          "INSERT INTO prefs VALUES ('Coin', 0, 1234), ('VolumeMusic', 1, 0.5);",
                                          board));

  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1234);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VolumeMusic"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Merged_Classic"), board);
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 1300));
  PlayerPrefs::Close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  auto one = [&](const char* sql) {
    sqlite3_stmt* q = nullptr;
    std::string out = "(none)";
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
    return out;
  };
  EXPECT_EQ(one("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'"), "prefs");
  EXPECT_EQ(one("SELECT sql FROM sqlite_schema WHERE name = 'prefs'").find(" IN ("), std::string::npos);
  EXPECT_EQ(one("SELECT value FROM prefs WHERE key = 'Coin'"), "1300");
  for (const char* bad : {"INSERT INTO prefs VALUES ('x', 3, 1)", "INSERT INTO prefs VALUES ('x', 1.5, 1)",
                          "INSERT INTO prefs VALUES ('x', -1, 1)"})
    EXPECT_EQ(sqlite3_exec(db, bad, nullptr, nullptr, nullptr), SQLITE_CONSTRAINT) << bad;
  sqlite3_close(db);
}

// A number write that matches what the store holds is skipped; a batch that was undone must not
// leave the store believing it holds the undone value.
TEST_F(PrefsTest, AValueWrittenAgainAfterAnUndoneBatchReachesTheFile) {
  struct Case {
    const char* name;
    std::function<void()> undo;  // runs inside a batch that set the key to its new value
  };
  const Case cases[] = {
      {"rolled back", [] { PlayerPrefs::RollbackBatch(); }},
      {"ended by an exception",
       [] {
         try {
           eng::PrefsBatch inner("a test batch");
           throw std::runtime_error("undo");
         } catch (const std::runtime_error&) {
         }
         PlayerPrefs::CommitBatch();  // the outer level the case began with
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::SetInt("Coin", 10));
    ASSERT_TRUE(PlayerPrefs::SetFloat("Volume", 0.25f));
    ASSERT_TRUE(PlayerPrefs::SetString("Board", Pattern(1, 9700)));
    ASSERT_TRUE(PlayerPrefs::BeginBatch());
    PlayerPrefs::SetInt("Coin", 20);
    PlayerPrefs::SetFloat("Volume", 0.75f);
    PlayerPrefs::SetString("Board", Pattern(2, 9700));
    c.undo();
    ASSERT_FALSE(PlayerPrefs::InBatch());
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 10);
    EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 20));
    EXPECT_TRUE(PlayerPrefs::SetFloat("Volume", 0.75f));
    EXPECT_EQ(PlayerPrefs::GetString("Board"), Pattern(1, 9700));
    EXPECT_TRUE(PlayerPrefs::SetString("Board", Pattern(2, 9700)));
    EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 20));  // unchanged now
#if MERGEBOARD_DEVELOPER
    const long long commits = PlayerPrefs::CommitCount();
    EXPECT_TRUE(PlayerPrefs::SetString("Board", Pattern(2, 9700)));  // the same text again: no write
    EXPECT_EQ(PlayerPrefs::CommitCount(), commits);
#endif
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 20);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("Board"), Pattern(2, 9700));
    PlayerPrefs::Close();
  }
}

// Something that is not a file at the store's path belongs to someone else: refused, untouched.
TEST_F(PrefsTest, APathThatIsNotARegularFileIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to a folder", [](const fs::path& p) {
         fs::create_directories(p.parent_path() / "elsewhere");
         fs::create_directory_symlink(p.parent_path() / "elsewhere", p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "store");
    fs::create_directories(dir_ / "store");
    c.make(file_);
    Debug::BeginCapture();
    EXPECT_FALSE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::Refusal(), "'" + file_ + "' is not a regular file");
    EXPECT_TRUE(Debug::CapturedContains("[PlayerPrefs] Store '" + file_ + "' is not a regular file"));
    Debug::EndCapture();
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_FALSE(fs::is_regular_file(file_));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 1));  // play goes on in memory
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1);
    PlayerPrefs::Close();
  }
  fs::remove_all(dir_ / "store");
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::Refusal(), "");
}

// One damaged page of a big store costs the keys on that page, not the whole store.
TEST_F(PrefsTest, ADamagedPageLosesOnlyItsOwnRows) {
  constexpr int kKeys = 300;
  auto key = [](int i) {
    char k[8];
    std::snprintf(k, sizeof k, "k%03d", i);
    return std::string(k);
  };
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::BeginBatch();
  for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetString(key(i), Pattern(i, 300));
  PlayerPrefs::SetInt("k150_coins", 1234);
  ASSERT_TRUE(PlayerPrefs::CommitBatch());
  PlayerPrefs::Close();

  // The page that holds k150's value gets a page type no b-tree page has.
  std::string bytes = dir_.Read("store/prefs.db");
  const size_t at = bytes.find(Pattern(150, 300));
  ASSERT_NE(at, std::string::npos);
  const size_t page = at / 4096;
  ASSERT_GT(page, 0u);
  bytes[page * 4096] = 0x55;
  dir_.Write("store/prefs.db", bytes);

  Debug::BeginCapture();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(Debug::CapturedContains("is corrupt"));
  EXPECT_TRUE(Debug::CapturedContains("keys of the damaged store were read back; the keys after 'k1"));
  EXPECT_TRUE(Debug::CapturedContains("could not be read"));
  Debug::EndCapture();
  ASSERT_EQ(MovedAside().size(), 1u);
  EXPECT_EQ(dir_.Read("store/" + MovedAside()[0].filename().string()), bytes);  // kept as found

  int kept = 0;
  for (int i = 0; i < kKeys; ++i) {
    if (!PlayerPrefs::HasKey(key(i))) continue;
    ++kept;
    EXPECT_EQ(PlayerPrefs::GetString(key(i)), Pattern(i, 300)) << key(i);
  }
  EXPECT_FALSE(PlayerPrefs::HasKey(key(150)));
  EXPECT_GE(kept, kKeys - 30);  // a page holds about a dozen of these rows
  EXPECT_TRUE(PlayerPrefs::HasKey(key(0)));
  EXPECT_TRUE(PlayerPrefs::HasKey(key(kKeys - 1)));
  // the salvaged store is an ordinary one from now on
  PlayerPrefs::Close();
  Debug::BeginCapture();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_FALSE(Debug::CapturedContains("corrupt"));
  EXPECT_EQ(PlayerPrefs::GetString(key(0)), Pattern(0, 300));
}

// A store lost without a word is a store lost twice: each of these gets its line.
TEST_F(PrefsTest, SilentLossesAreLogged) {
  // an empty file
  dir_.Write("store/prefs.db", "");
  Debug::BeginCapture();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(Debug::CapturedContains("[PlayerPrefs] Store '" + file_ + "' is empty (0 bytes)"));
  Debug::EndCapture();
  PlayerPrefs::Close();

  // a journal damaged after its first commits: a killed writer leaves its journal behind
  int readFd = -1;
  const std::string file = file_;
  const pid_t pid = Child(
      [file](int fd) {
        if (!PlayerPrefs::Open(file)) return 2;
        for (int i = 0; i < 6; ++i) PlayerPrefs::SetString("w" + std::to_string(i), Pattern(i, 100));
        if (write(fd, "x", 1) != 1) return 3;
        pause();
        return 0;
      },
      readFd);
  ASSERT_GT(pid, 0);
  char c = 0;
  ASSERT_EQ(read(readFd, &c, 1), 1);
  close(readFd);
  kill(pid, SIGKILL);
  Wait(pid);
  std::string wal = dir_.Read("store/prefs.db-wal");
  const size_t frame = 24 + 4096;
  ASSERT_GE(wal.size(), 32 + 4 * frame);
  const size_t frames = (wal.size() - 32) / frame;
  wal[32 + (frames - 2) * frame + 24 + 200] ^= 0x5A;  // inside the page of the last commit but one
  dir_.Write("store/prefs.db-wal", wal);
  Debug::BeginCapture();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(Debug::CapturedContains("[PlayerPrefs] Store '" + file_ + "': its journal is damaged at frame " +
                                      std::to_string(frames - 1) + "; the commits from there on are lost"));
  Debug::EndCapture();
  EXPECT_EQ(PlayerPrefs::GetString("w0"), Pattern(0, 100));
  EXPECT_FALSE(PlayerPrefs::HasKey("w5"));
  PlayerPrefs::Close();

  // a sound store says nothing of the kind
  Debug::BeginCapture();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_FALSE(Debug::CapturedContains("journal"));
  EXPECT_FALSE(Debug::CapturedContains("empty"));
}

// Two copies of the game on one store would interleave their writes: the second one is refused
// and plays in memory on what the first had saved.
TEST_F(PrefsTest, ASecondCopyOnTheSameStoreIsRefused) {
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("Coin", 40);
  PlayerPrefs::Close();
  int readFd = -1;
  const std::string file = file_;
  const pid_t pid = Child(
      [file](int fd) {
        if (!PlayerPrefs::Open(file)) return 2;
        if (write(fd, "x", 1) != 1) return 3;
        pause();
        return 0;
      },
      readFd);
  ASSERT_GT(pid, 0);
  char c = 0;
  ASSERT_EQ(read(readFd, &c, 1), 1);
  close(readFd);
  Debug::BeginCapture();
  EXPECT_FALSE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::Refusal(), "'" + file_ + "' is in use by another copy of the game");
  EXPECT_TRUE(Debug::CapturedContains("is in use by another copy of the game"));
  Debug::EndCapture();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
  PlayerPrefs::SetInt("Coin", 41);  // in memory only
  kill(pid, SIGKILL);
  Wait(pid);
  ASSERT_TRUE(PlayerPrefs::Open(file_));  // the lock goes with the process that held it
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
}

TEST_F(PrefsTest, UnwritableLocationLogsReturnsFalseAndPlayGoesOnInMemory) {
  dir_.Write("blocker", "a file, not a folder");
  const std::string file = (dir_ / "blocker" / "prefs.db").string();
  Debug::BeginCapture();
  EXPECT_FALSE(PlayerPrefs::Open(file));
  EXPECT_TRUE(Debug::CapturedContains("[PlayerPrefs] Cannot create the folder"));
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_EQ(PlayerPrefs::FilePath(), "");
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 3));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3);
}

TEST_F(PrefsTest, ReadOnlyStoreKeepsItsKeysInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  PlayerPrefs::SetInt("Coin", 12);
  PlayerPrefs::Close();
  fs::permissions(file_, fs::perms::owner_read);
  fs::permissions(dir_ / "store", fs::perms::owner_read | fs::perms::owner_exec);
  Debug::BeginCapture();
  EXPECT_FALSE(PlayerPrefs::Open(file_));
  EXPECT_TRUE(Debug::CapturedContains("cannot be written"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 12);
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 13));  // in memory only
  PlayerPrefs::Close();
  fs::permissions(dir_ / "store", fs::perms::owner_all);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 12);
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(PrefsTest, AFullDiskFailsTheWriteWithALogAndKeepsWhatWasSaved) {
  int readFd = -1;
  const std::string file = file_;
  // The child lowers its own file size limit; a write past it fails as on a full disk.
  const pid_t pid = Child(
      [file](int) {
        signal(SIGXFSZ, SIG_IGN);
        if (!PlayerPrefs::Open(file)) return 10;
        PlayerPrefs::SetInt("Coin", 40);
        PlayerPrefs::SetString("Name", "Ann");
        rlimit rl{256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 11;
        Debug::BeginCapture();
        if (PlayerPrefs::SetString("Board", Pattern(1, 2'000'000))) return 12;
        if (!Debug::CapturedContains("[PlayerPrefs] Could not save string 'Board'")) return 13;
        if (PlayerPrefs::GetInt("Coin") != 40 || PlayerPrefs::GetString("Name") != "Ann") return 14;
        if (PlayerPrefs::HasKey("Board")) return 15;
        // A batch with a failing write saves none of its writes.
        PlayerPrefs::BeginBatch();
        PlayerPrefs::SetInt("Gem", 5);
        PlayerPrefs::SetString("Board", Pattern(2, 2'000'000));
        if (PlayerPrefs::CommitBatch()) return 16;
        if (PlayerPrefs::HasKey("Gem") || PlayerPrefs::InBatch()) return 17;
        if (!PlayerPrefs::SetInt("Coin", 41)) return 18;  // small writes still work
        PlayerPrefs::Close();
        return 0;
      },
      readFd);
  ASSERT_GT(pid, 0);
  close(readFd);
  const int status = Wait(pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 41);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ann");
  EXPECT_FALSE(PlayerPrefs::HasKey("Board"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Gem"));
}

TEST_F(PrefsTest, WithoutOpenAnInMemoryStoreIsUsed) {
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 2));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 2);
  EXPECT_TRUE(PlayerPrefs::Save());
  // Opening a file starts from the file, not from what was in memory.
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
}

// Long texts are kept in pieces; whatever an edit does to one, it reads back whole, from this
// run and from the file, and a text that is no longer long leaves no pieces behind.
TEST_F(PrefsTest, ALongTextReadsBackAfterEveryKindOfEdit) {
  const std::string base = LongBoard(60);
  ASSERT_GT(base.size(), eng::prefs_chunks::kLongFrom + eng::prefs_chunks::kMax);
  const size_t mid = base.size() / 2;
  struct Case {
    const char* name;
    std::string from, to;
    bool number = false;
  } cases[] = {
      {"edited at the start", base, "{\"score\":1" + base.substr(9)},
      {"edited in the middle", base, base.substr(0, mid) + "{\"inserted\":[1,2,3]}," + base.substr(mid)},
      {"edited at the end", base, base.substr(0, base.size() - 1) + ",\"extra\":7}"},
      {"the next move", base, LongBoard(61)},
      {"grown", base, LongBoard(200)},
      {"shrunk and still long", LongBoard(200), base},
      {"shrunk to a short text", base, "{}"},
      {"grown from a short text", "{}", base},
      {"replaced by a number", base, "", true},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(dir_ / "store", ec);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    ASSERT_TRUE(PlayerPrefs::SetString("Board", c.from));
    ASSERT_TRUE(c.number ? PlayerPrefs::SetInt("Board", 5) : PlayerPrefs::SetString("Board", c.to)) << c.name;
    const std::string want = c.number ? "5" : c.to;
    if (!c.number) EXPECT_EQ(PlayerPrefs::GetString("Board"), want) << c.name;
    EXPECT_EQ(RawText("Board"), want) << c.name;
    if (want.size() < eng::prefs_chunks::kLongFrom) EXPECT_LE(RawPieces("Board"), 0) << c.name;
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    if (c.number) {
      EXPECT_EQ(PlayerPrefs::GetInt("Board"), 5) << c.name;
    } else {
      EXPECT_EQ(PlayerPrefs::GetString("Board"), want) << c.name;
      // a text read from the file is edited from its pieces as well
      const std::string again = want.substr(0, want.size() / 3) + "#" + want.substr(want.size() / 3);
      ASSERT_TRUE(PlayerPrefs::SetString("Board", again)) << c.name;
      EXPECT_EQ(RawText("Board"), again) << c.name;
    }
    PlayerPrefs::Close();
  }
}

// Boards saved by earlier versions hold the whole text in their row: they load as they are and
// are kept in pieces from their next write on.
TEST_F(PrefsTest, AWholeLongTextOfAnOlderStoreLoadsAndIsKeptInPiecesFromItsNextWrite) {
  const std::string board = LongBoard(100);
  ASSERT_NO_FATAL_FAILURE(WriteOlderStore("PRAGMA journal_mode=WAL;"
                                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                                          " type INTEGER NOT NULL CHECK (type = 0 OR type = 1 OR type = 2), value)"
                                          " WITHOUT ROWID;",
                                          board));

  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::GetString("Merged_Classic"), board);
  ASSERT_TRUE(PlayerPrefs::SetString("Merged_Classic", LongBoard(101)));
  EXPECT_EQ(RawOne("Merged_Classic", "SELECT typeof(value) FROM prefs WHERE key = ?1"), "blob");
  EXPECT_EQ(RawText("Merged_Classic"), LongBoard(101));
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(file_));
  EXPECT_EQ(PlayerPrefs::GetString("Merged_Classic"), LongBoard(101));
  std::vector<PrefEntry> all = PlayerPrefs::All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].s, LongBoard(101));
}

// A long text whose pieces do not add up reads as the default, says so, and the next write
// makes it whole again.
TEST_F(PrefsTest, ALongTextWithAPieceMissingOrDamagedReadsAsTheDefault) {
  struct Case {
    const char* name;
    const char* damage;
  } cases[] = {
      {"a piece missing", "DELETE FROM prefs_chunks WHERE ord = (SELECT ord FROM prefs_chunks LIMIT 1 OFFSET 3)"},
      {"a piece cut short",
       "UPDATE prefs_chunks SET data = substr(data, 1, 10) WHERE ord = (SELECT ord FROM prefs_chunks LIMIT 1 OFFSET 2)"},
      {"a piece too many", "INSERT INTO prefs_chunks VALUES ('Board', 1, x'41')"},
      {"the pieces' table gone", "DROP TABLE prefs_chunks"},
      {"its row damaged", "UPDATE prefs SET value = x'00' WHERE key = 'Board'"},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    fs::remove_all(dir_ / "store", ec);
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    ASSERT_TRUE(PlayerPrefs::SetString("Board", LongBoard(80)));
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.damage, nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
    sqlite3_close(db);

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    Debug::BeginCapture();
    EXPECT_EQ(PlayerPrefs::GetString("Board", "(default)"), "(default)") << c.name;
    EXPECT_TRUE(Debug::CapturedContains("[PlayerPrefs] 'Board' cannot be read")) << c.name;
    Debug::EndCapture();
    ASSERT_TRUE(PlayerPrefs::SetString("Board", LongBoard(81))) << c.name;
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetString("Board"), LongBoard(81)) << c.name;
    EXPECT_EQ(RawText("Board"), LongBoard(81)) << c.name;
    PlayerPrefs::Close();
  }
}

// Killed while it saves move after move (each save rewriting only some pieces of the board),
// the store keeps a board that is exactly the one of the last move it committed.
TEST_F(PrefsTest, KillDuringLongTextWritesLeavesTheOldOrTheNewTextNeverAMix) {
  // the kill comes a little later each round, so it lands at another point of a write
  for (int round = 0; round < 6; ++round) {
    std::error_code ec;
    fs::remove_all(dir_ / "store", ec);
    int readFd = -1;
    const std::string file = file_;
    const pid_t pid = Child(
        [file](int fd) {
          if (!PlayerPrefs::Open(file)) return 2;
          for (int i = 0;; ++i) {
            // every other move as a batch, the others as two plain writes
            if (i % 2 == 0) PlayerPrefs::BeginBatch();
            PlayerPrefs::SetString("board", LongBoard(i));
            PlayerPrefs::SetInt("moves", i);
            if (i % 2 == 0 && !PlayerPrefs::CommitBatch()) return 4;
            if (write(fd, &i, sizeof i) != sizeof i) return 3;
          }
        },
        readFd);
    ASSERT_GT(pid, 0);
    int last = -1, v = 0;
    while (last < 100 && read(readFd, &v, sizeof v) == sizeof v) last = v;
    usleep(static_cast<useconds_t>(700 + 370 * round));
    kill(pid, SIGKILL);
    Wait(pid);
    while (read(readFd, &v, sizeof v) == sizeof v) last = v;
    close(readFd);
    ASSERT_GE(last, 100);

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    const int moves = PlayerPrefs::GetInt("moves", -1);
    EXPECT_GE(moves, last);
    // a plain board write lands before its move count; a batch lands with it
    const std::string board = PlayerPrefs::GetString("board");
    const int of = board == LongBoard(moves + 1) && (moves + 1) % 2 == 1 ? moves + 1 : moves;
    EXPECT_EQ(board, LongBoard(of)) << "round " << round << ", moves " << moves;
    // and no row of an undone write is left over
    EXPECT_EQ(RawPieces("board"), static_cast<long long>(eng::prefs_chunks::Fresh(LongBoard(of)).pieces.size()));
    PlayerPrefs::Close();
  }
}

}  // namespace
