/*
 * Keeps named settings in two maps, one filled from settings.json and one from overrides, and
 * answers typed lookups from them. A lookup tries the overrides first, so an override wins whether
 * it was set before or after the load. Both sources become the same tagged Value, and a typed
 * getter checks the tag before it converts, falling back to the caller's default. One mutex guards
 * the maps and the set of warned names; the private helpers take no lock and rely on the public
 * method holding it.
 */
#include "engine/settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/log.h"
#include "engine/paths.h"

namespace eng {
namespace {

// text is filled for every kind, so GetString needs no conversion; of b, i and f, only the one
// that kind names holds the value.
struct Value {
  enum class Kind { Bool, Int, Float, String } kind = Kind::String;
  bool b = false;
  long long i = 0;
  double f = 0;
  std::string text;
};

std::mutex g_mu;
std::map<std::string, Value> g_file;
std::map<std::string, Value> g_overrides;
std::set<std::string> g_warned;

// Setting bit 0x20 folds ASCII capitals to lower case, as 'T' (0x54) to 't' (0x74), which suits
// the letter-only words compared here.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if ((a[k] | 0x20) != (b[k] | 0x20)) return false;
  return true;
}

// Tries bool, then integer, then float, and a number must use up the whole text: "8" is an Int,
// "8.0" a Float, "8px" stays a String.
Value FromText(const std::string& text) {
  Value v;
  v.text = text;
  if (EqualsNoCase(text, "true") || EqualsNoCase(text, "false")) {
    v.kind = Value::Kind::Bool;
    v.b = EqualsNoCase(text, "true");
    return v;
  }
  std::string_view t = text;
  // from_chars takes a leading '-' but no '+'; v.text still keeps the sign as typed.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  const std::string_view body = !t.empty() && t.front() == '-' ? t.substr(1) : t;
  // Only texts that start like a number are numbers ("inf" and "nan" stay text).
  if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) return v;
  long long i = 0;
  // An integer too large for long long fails here and is read as a double below.
  if (auto r = std::from_chars(t.data(), t.data() + t.size(), i); r.ec == std::errc() && r.ptr == t.data() + t.size()) {
    v.kind = Value::Kind::Int;
    v.i = i;
    return v;
  }
  double d = 0;
  if (auto r = std::from_chars(t.data(), t.data() + t.size(), d);
      r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(d)) {
    v.kind = Value::Kind::Float;
    v.f = d;
  }
  return v;
}

// The pointer leads into a map, so it may be used only while g_mu is held.
const Value* Find(const std::string& name) {
  if (auto it = g_overrides.find(name); it != g_overrides.end()) return &it->second;
  if (auto it = g_file.find(name); it != g_file.end()) return &it->second;
  return nullptr;
}

// One set serves all getters: a name is logged once even if it is asked for as several types.
void WarnOnce(const std::string& name, const char* wanted) {
  if (g_warned.insert(name).second)
    Debug::LogWarning("[Settings] '" + name + "' is not " + wanted + "; the default is used");
}

}  // namespace

bool Settings::Load() {
  const std::filesystem::path file = Paths::DataDir() / "settings.json";
  std::error_code ec;
  std::lock_guard lock(g_mu);
  // Cleared before any check, so a missing or rejected file leaves no values from an earlier load;
  // overrides stay.
  g_file.clear();
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) {
    Debug::LogError("[Settings] Could not read '" + file.string() + "'; ignored");
    return false;
  }
  nlohmann::ordered_json j;
  try {
    j = nlohmann::ordered_json::parse(ss.str());
  } catch (const std::exception& e) {
    Debug::LogError("[Settings] '" + file.string() + "' is malformed (" + e.what() + "); ignored");
    return false;
  }
  if (!j.is_object()) {
    Debug::LogError("[Settings] '" + file.string() + "' is not a JSON object; ignored");
    return false;
  }
  for (auto& [name, val] : j.items()) {
    Value v;
    if (val.is_boolean()) {
      v.kind = Value::Kind::Bool;
      v.b = val.get<bool>();
      v.text = v.b ? "true" : "false";
    } else if (val.is_number_integer() && (val.is_number_unsigned() ? val.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()) : true)) {
      // Unsigned values above 9223372036854775807 miss this branch and are kept as doubles.
      v.kind = Value::Kind::Int;
      v.i = val.is_number_unsigned() ? static_cast<long long>(val.get<unsigned long long>()) : val.get<long long>();
      v.text = std::to_string(v.i);
    } else if (val.is_number()) {
      v.kind = Value::Kind::Float;
      v.f = val.get<double>();
      v.text = val.dump();
    } else if (val.is_string()) {
      // Quoted values stay text: "5" in quotes in the file is no number for GetInt, while the
      // override NAME=5 is.
      v.text = val.get<std::string>();
    } else {
      Debug::LogWarning("[Settings] '" + name + "' in '" + file.string() + "' is not a bool, number or text; ignored");
      continue;
    }
    g_file[name] = std::move(v);
  }
  return true;
}

bool Settings::Override(const std::string& name, const std::string& valueText) {
  if (name.empty()) {
    Debug::LogError("[Settings] An override needs a name");
    return false;
  }
  std::lock_guard lock(g_mu);
  g_overrides[name] = FromText(valueText);
  // The new value may be of a wrong kind too, so it gets a warning of its own.
  g_warned.erase(name);
  return true;
}

bool Settings::OverrideArg(std::string_view arg) {
  // Splits at the first '=': "a=b=c" sets a to "b=c", and "a=" sets an empty text.
  const size_t eq = arg.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    Debug::LogError("[Settings] Expected NAME=VALUE, got '" + std::string(arg) + "'");
    return false;
  }
  // Override takes g_mu itself; locking it here as well would deadlock, as std::mutex is not
  // recursive.
  return Override(std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1)));
}

bool Settings::Has(const std::string& name) {
  std::lock_guard lock(g_mu);
  return Find(name) != nullptr;
}

bool Settings::GetBool(const std::string& name, bool def) {
  std::lock_guard lock(g_mu);
  const Value* v = Find(name);
  if (!v) return def;
  if (v->kind == Value::Kind::Bool) return v->b;
  if (v->kind == Value::Kind::Int && (v->i == 0 || v->i == 1)) return v->i == 1;
  WarnOnce(name, "a bool");
  return def;
}

int Settings::GetInt(const std::string& name, int def) {
  std::lock_guard lock(g_mu);
  const Value* v = Find(name);
  if (!v) return def;
  if (v->kind == Value::Kind::Int && v->i >= std::numeric_limits<int>::min() && v->i <= std::numeric_limits<int>::max())
    return static_cast<int>(v->i);
  // A float counts when it is whole: 3.0 gives 3, while 3.5 warns and gives the default.
  if (v->kind == Value::Kind::Float && v->f == std::trunc(v->f) && std::fabs(v->f) <= 2147483647.0)
    return static_cast<int>(v->f);
  WarnOnce(name, "a 32-bit integer");
  return def;
}

float Settings::GetFloat(const std::string& name, float def) {
  std::lock_guard lock(g_mu);
  const Value* v = Find(name);
  if (!v) return def;
  if (v->kind == Value::Kind::Int) return static_cast<float>(v->i);
  if (v->kind == Value::Kind::Float) return static_cast<float>(v->f);
  WarnOnce(name, "a number");
  return def;
}

std::string Settings::GetString(const std::string& name, const std::string& def) {
  std::lock_guard lock(g_mu);
  const Value* v = Find(name);
  return v ? v->text : def;
}

void Settings::Reset() {
  std::lock_guard lock(g_mu);
  g_file.clear();
  g_overrides.clear();
  g_warned.clear();
}

}  // namespace eng
