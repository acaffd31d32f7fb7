#pragma once
// Settings of the run: "settings.json" in the data folder (a flat object of name -> bool, number
// or text) plus --set NAME=VALUE overrides, which win over the file.
#include <string>
#include <string_view>

namespace eng {

class Settings {
 public:
  // Reads settings.json from the data folder. A missing file is fine; a malformed one is logged
  // and ignored (false).
  static bool Load();
  // The value text reads as a bool ("true"/"false"), an integer, a number or else as text.
  static bool Override(const std::string& name, const std::string& valueText);
  // "NAME=VALUE" as given to --set; false (logged) without a name or '='.
  static bool OverrideArg(std::string_view nameEqualsValue);

  static bool Has(const std::string& name);
  // A value of another kind is logged once and gives the default. Integers read as floats,
  // 0/1 as bools, and every value reads as text.
  static bool GetBool(const std::string& name, bool def = false);
  static int GetInt(const std::string& name, int def = 0);
  static float GetFloat(const std::string& name, float def = 0);
  static std::string GetString(const std::string& name, const std::string& def = "");

  // Forgets the file and the overrides (tests).
  static void Reset();
};

}  // namespace eng
