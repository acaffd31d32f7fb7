/*
 * Loads tables on first use and keeps them for later lookups. Get checks the name, reads the
 * resource and has Parse fill a DataTable, which then stays in the cache whether or not loading
 * worked. The getters never fail: whatever is missing, of the other kind or out of range gives the
 * caller's default, so callers need no checks of their own.
 */
#include "platform/data_table.h"

#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"

namespace platform {
namespace {

// Owns the tables that Get hands out by reference. Adding tables leaves those references valid,
// but ClearCache destroys the tables, so no reference may be kept across it.
std::map<std::string, std::unique_ptr<DataTable>>& Cache() {
  static std::map<std::string, std::unique_ptr<DataTable>> c;
  return c;
}

}  // namespace

bool DataTable::Parse(const std::string& name, const std::string& text, DataTable& out, std::string& error) {
  // Clears earlier contents first, so a failed parse leaves an empty table that still has its
  // name.
  out = DataTable{};
  out.name_ = name;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!doc.is_array()) {
    error = "not an array of entities";
    return false;
  }
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    std::map<std::string, Value> fields;
    if (!e.is_object()) {
      eng::Debug::LogWarning("[DataTable] " + name + ": entity " + std::to_string(i) + " is not an object; it reads as empty");
    } else {
      for (auto it = e.begin(); it != e.end(); ++it) {
        Value v;
        // Goes by how the number is written: 3 is accepted, while 3.0 is a floating value and is
        // skipped with the warning below, as are true and null.
        if (it->is_number_integer()) {
          v.isInt = true;
          v.i = it->get<long long>();
        } else if (it->is_string()) {
          v.s = it->get<std::string>();
        } else {
          eng::Debug::LogWarning("[DataTable] " + name + ": field '" + it.key() + "' of entity " + std::to_string(i) +
                                 " is neither a whole number nor a text; it reads as the default");
          continue;
        }
        fields.emplace(it.key(), std::move(v));
      }
    }
    // Added even when the entity was not an object, so later ones keep their index: in [{}, 5, {}]
    // the last is still entity 2.
    out.entities_.push_back(std::move(fields));
  }
  return true;
}

const DataTable& DataTable::Get(const std::string& name) {
  auto& cache = Cache();
  auto it = cache.find(name);
  if (it != cache.end()) return *it->second;
  auto table = std::make_unique<DataTable>();
  table->name_ = name;
  // Slashes and ".." are refused so that a name cannot lead out of the Tables folder.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "..";
  // Exists first: a missing table gets this layer's one line, not the loader's as well.
  bool exists = plain && eng::Resources::Exists("Tables/" + name);
  auto text = exists ? eng::Resources::LoadText("Tables/" + name) : std::nullopt;
  if (!plain) {
    eng::Debug::LogWarning("[DataTable] '" + name + "' is not a table name; it reads as empty");
  } else if (!exists) {
    eng::Debug::LogWarning("[DataTable] No table '" + name + "' in data/Tables; it reads as empty");
  } else if (text) {
    std::string error;
    if (!Parse(name, *text, *table, error))
      eng::Debug::LogWarning("[DataTable] Table '" + name + "' is " + error + "; it reads as empty");
  }
  // Empty tables are cached as well, so a missing file is looked up and warned about once, until
  // ClearCache.
  return *cache.emplace(name, std::move(table)).first->second;
}

void DataTable::ClearCache() { Cache().clear(); }

int DataTable::GetInt(int index, const std::string& field, int def) const {
  if (!Has(index)) return def;
  auto& e = entities_[static_cast<size_t>(index)];
  auto it = e.find(field);
  // Nothing is converted: a field holding the text "5" gives the default here.
  if (it == e.end() || !it->second.isInt) return def;
  long long v = it->second.i;
  // A number too large for int gives the default instead of a wrapped value: 3000000000 returns
  // def.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(v);
}

std::string DataTable::GetString(int index, const std::string& field, const std::string& def) const {
  if (!Has(index)) return def;
  auto& e = entities_[static_cast<size_t>(index)];
  auto it = e.find(field);
  if (it == e.end() || it->second.isInt) return def;
  return it->second.s;
}

}  // namespace platform
