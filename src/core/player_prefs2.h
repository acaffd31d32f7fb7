#pragma once
// Booleans in the preference store as the integers 1 and 0; only exactly 1 reads as true.
#include <string>

class PlayerPrefs2 {
 public:
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key);
};
