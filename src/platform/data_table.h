#pragma once
// Small designer tables, read from data/Tables/<name>.json: an array of entities, each an
// object of named int or text fields. Entities are fetched by index.
#include <map>
#include <string>
#include <vector>

namespace platform {

class DataTable {
 public:
  // The cached table; an empty one (and one warning) when the file is missing or malformed.
  static const DataTable& Get(const std::string& name);
  static void ClearCache();

  const std::string& name() const { return name_; }
  int Count() const { return static_cast<int>(entities_.size()); }
  bool Has(int index) const { return index >= 0 && index < Count(); }
  // A missing entity or field, or a field of the other kind, reads as the default.
  int GetInt(int index, const std::string& field, int def = 0) const;
  std::string GetString(int index, const std::string& field, const std::string& def = "") const;

  // Parses a table's text; false with a reason when it is not an array of objects.
  static bool Parse(const std::string& name, const std::string& text, DataTable& out, std::string& error);

 private:
  struct Value {
    bool isInt = false;
    long long i = 0;
    std::string s;
  };
  std::string name_;
  std::vector<std::map<std::string, Value>> entities_;
};

}  // namespace platform
