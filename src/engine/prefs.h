#pragma once
// The typed preference store (int, float, string), kept in SQLite. Every plain write is its own
// transaction, so a crash or a kill never loses or tears what was saved; BeginBatch/CommitBatch
// make several writes land together or not at all. Failures are logged and returned, never thrown.
#include <string>
#include <vector>

namespace eng {

struct PrefEntry {
  enum class Type { Int, Float, String };
  std::string key;
  Type type = Type::Int;
  long long i = 0;
  double f = 0;
  std::string s;
};

class PlayerPrefs {
 public:
  // Opens (or creates) the store file and its folders. A corrupt file is moved aside as
  // "<file>.corrupt-<yyyyMMddHHmmss>" and a fresh store gets every row of it that still reads. Returns false when the file cannot
  // be used for saving at all; play then goes on in memory (with the file's keys when it could
  // still be read).
  // A path that is there but is not a regular file (a folder, a device), or a store that another
  // copy of the game holds, is refused: nothing is moved, Refusal() says why, and play goes on in
  // memory (with the other copy's keys, read once).
  static bool Open(const std::string& filePath);
  // Why the last Open refused its path; empty when it did not.
  static std::string Refusal();
  // Why Open would refuse the path now (checked without opening); empty when it would not.
  static std::string RefusalFor(const std::string& filePath);
  static void Close();
  // True while a store file is open for writing (false for the in-memory store).
  static bool IsOpen();
  static std::string FilePath();

  // A key kept with another type reads as the default.
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");

  static bool SetInt(const std::string& key, int value);
  static bool SetFloat(const std::string& key, float value);
  static bool SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static bool DeleteKey(const std::string& key);
  static bool DeleteAll();
  // Writes are already safe from crashes when they return; Save also pushes them past a power cut.
  static bool Save();

  // Several writes as one transaction. Batches nest; only the outermost commit writes.
  static bool BeginBatch();
  static bool CommitBatch();
  static void RollbackBatch();
  static bool InBatch();

  // Every key, sorted by key (byte order), for reports.
  static std::vector<PrefEntry> All();

#if MERGEBOARD_DEVELOPER
  // Commits made to the store file (batches count once) since the process started or since
  // the last KillAtCommit.
  static long long CommitCount();
  // Kills the process as it is about to make its Nth commit from now (which then never happens);
  // 0 never does. MB_PREFS_KILL_AT_COMMIT=N in the environment sets it at Open.
  static void KillAtCommit(long long n);
#endif
};

// Every write of a scope as one commit: a grant and what it pays for land together or not at
// all. Scopes nest into the outermost one. Leaving the scope commits (a failed commit is logged
// with `what`); leaving it through an exception drops the writes.
class PrefsBatch {
 public:
  explicit PrefsBatch(const char* what);
  ~PrefsBatch();
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;
  // Commits now; false when the batch's writes were not saved.
  bool Commit();

 private:
  const char* what_;
  int exceptions_;
  bool open_;
};

}  // namespace eng
