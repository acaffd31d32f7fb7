/*
 * Keeps yes/no settings in the preferences; a key not stored reads false.
 */
#include "core/player_prefs2.h"

#include "engine/prefs.h"

void PlayerPrefs2::SetBool(const std::string& key, bool value) { eng::PlayerPrefs::SetInt(key, value ? 1 : 0); }

bool PlayerPrefs2::GetBool(const std::string& key) { return eng::PlayerPrefs::GetInt(key, 0) == 1; }
