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
  // "<file>.corrupt-<yyyyMMddHHmmss>" and a fresh store is used. Returns false when the file cannot
  // be used for saving at all; play then goes on in memory (with the file's keys when it could
  // still be read).
  static bool Open(const std::string& filePath);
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
};

}  // namespace eng
