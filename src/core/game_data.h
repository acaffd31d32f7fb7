/*
 * Wraps the preference store in static getters and setters, so there is no object to create and no
 * state besides the store itself. A getter passes its default along with the read, so a missing
 * key yields a usable value. The accessors defined inline do nothing beyond their one read or
 * write; those that also involve PlayManager are defined in the source file.
 */
#pragma once
// The settings and statistics keys of the preference store with their defaults. Nothing is
// cached: every read goes to the store and every write straight into it.
//
// This header is the table of keys: accessor, key, type and default on one line each.
// Score/Save_Score and Stars/Save_Stars are two names for one key each.
#include <string>

#include "core/player_prefs2.h"
#include "engine/prefs.h"

// The key strings are the saved format: after renaming one, the value stored under the old name is
// no longer found and the default comes back. The getter and setter of a pair must agree on both
// the string and the stored type.
class GameData {
  using P = eng::PlayerPrefs;

 public:
  //                                  key                              default
  static int BestScore()             { return P::GetInt("BestScore", 0); }
  // Replaces the value unconditionally, even with a lower one, so a caller that wants to keep a
  // maximum has to compare with BestScore first.
  static void SetBestScore(int v)    { P::SetInt("BestScore", v); }
  static int BestStageLevel()        { return P::GetInt("BestStageLevel", 0); }
  static void SetBestStageLevel(int v) { P::SetInt("BestStageLevel", v); }
  static int BestStars()             { return P::GetInt("BestStars", 0); }
  static void SetBestStars(int v)    { P::SetInt("BestStars", v); }
  static int Save_Score()            { return P::GetInt("Save_Score", 0); }
  static void SetSave_Score(int v)   { P::SetInt("Save_Score", v); }
  // After SetScore(50), Save_Score also returns 50; the two cannot hold different values.
  static int Score()                 { return P::GetInt("Save_Score", 0); }
  static void SetScore(int v)        { P::SetInt("Save_Score", v); }
  static int Save_Stars()            { return P::GetInt("Save_Stars", 0); }
  static void SetSave_Stars(int v)   { P::SetInt("Save_Stars", v); }
  static int Stars()                 { return P::GetInt("Save_Stars", 0); }
  static void SetStars(int v)        { P::SetInt("Save_Stars", v); }
  static float PlayerExp()           { return P::GetFloat("PlayerExp", 0.f); }
  // No limit is applied here: a value of PlayerMaxExp or more is stored as it is and does not
  // change PlayerLevel.
  static void SetPlayerExp(float v)  { P::SetFloat("PlayerExp", v); }
  static float PlayerMaxExp()        { return 100.f; }  // constant, not stored
  // Starts at 1, unlike the counters, which start at 0.
  static int PlayerLevel()           { return P::GetInt("PlayerLevel", 1); }
  static void SetPlayerLevel(int v)  { P::SetInt("PlayerLevel", v); }
  static int CountPlay()             { return P::GetInt("CountPlay", 0); }
  // Sets the total rather than adding to it, as do the other counter setters. To count one more
  // game after 12, read first and store 12 + 1, the way SaveData does.
  static void SetCountPlay(int v)    { P::SetInt("CountPlay", v); }
  static int CountBreakBricks()      { return P::GetInt("CountBreakBricks", 0); }
  static void SetCountBreakBricks(int v) { P::SetInt("CountBreakBricks", v); }
  static int CountAllClear()         { return P::GetInt("CountAllClear", 0); }
  static void SetCountAllClear(int v) { P::SetInt("CountAllClear", v); }
  static int CountAllStars()         { return P::GetInt("CountAllStars", 0); }
  static void SetCountAllStars(int v) { P::SetInt("CountAllStars", v); }
  static int CountLuckyBonus()       { return P::GetInt("CountLuckyBonus", 0); }
  static void SetCountLuckyBonus(int v) { P::SetInt("CountLuckyBonus", v); }
  // Not among the counters SaveData adds up, so its value changes only through the setter below.
  static int CountHighestCombo()     { return P::GetInt("CountHighestCombo", 0); }
  static void SetCountHighestCombo(int v) { P::SetInt("CountHighestCombo", v); }
  static int BgmCount()              { return P::GetInt("BgmCount", 0); }
  static void SetBgmCount(int v)     { P::SetInt("BgmCount", v); }
  static int Select_Icon()           { return P::GetInt("Select_Icon", 0); }
  static void SetSelect_Icon(int v)  { P::SetInt("Select_Icon", v); }
  static std::string NickName()      { return P::GetString("NickName", ""); }
  static void SetNickName(const std::string& v) { P::SetString("NickName", v); }
  // Falls back to "us" until a code is stored; the device language is not consulted here.
  static std::string CountryCode()   { return P::GetString("CountryCode", "us"); }
  static void SetCountryCode(const std::string& v) { P::SetString("CountryCode", v); }
  static int Coin()                  { return P::GetInt("Coin", 0); }
  static void SetCoin(int v);        // then refreshes the overlay's coin text
  static int Gem()                   { return P::GetInt("Gem", 0); }
  static void SetGem(int v);         // then refreshes the overlay's coin text (callers refresh gems)
  // Stored as the negative, like the two settings after it: true means switched off, so a control
  // that shows "on" has to invert it.
  static bool HapticOff()            { return PlayerPrefs2::GetBool("HapticOff"); }
  static void SetHapticOff(bool v)   { PlayerPrefs2::SetBool("HapticOff", v); }
  static bool DarkModeOff()          { return PlayerPrefs2::GetBool("DarkModeOff"); }
  static void SetDarkModeOff(bool v) { PlayerPrefs2::SetBool("DarkModeOff", v); }
  static bool NotificationsOff()     { return PlayerPrefs2::GetBool("NotificationsOff"); }
  // CtrSplash calls this with false at start when it finds no "NotificationsOff" entry.
  static void SetNotificationsOff(bool v) { PlayerPrefs2::SetBool("NotificationsOff", v); }
  // A different key from "GPGS_auto_login", which the title screen reads before signing in, so
  // changing this one does not affect that check.
  static bool AutoLogin()            { return PlayerPrefs2::GetBool("AutoLogin"); }
  static void SetAutoLogin(bool v)   { PlayerPrefs2::SetBool("AutoLogin", v); }
  static int ReviewCount()           { return P::GetInt("ReviewCount", 0); }
  static void SetReviewCount(int v)  { P::SetInt("ReviewCount", v); }
  static bool ReviewSuccess()        { return PlayerPrefs2::GetBool("ReviewSuccess"); }
  static void SetReviewSuccess(bool v) { PlayerPrefs2::SetBool("ReviewSuccess", v); }
  static bool RandomADs()            { return PlayerPrefs2::GetBool("RandomADs"); }
  static void SetRandomADs(bool v)   { PlayerPrefs2::SetBool("RandomADs", v); }
  static int SelectBallNum()         { return P::GetInt("SelectBallNum", 0); }
  // Stored without a range check, so code that uses the number as an index has to check it itself.
  static void SetSelectBallNum(int v) { P::SetInt("SelectBallNum", v); }

  // Folds the per-game counters of PlayManager into the lifetime counters (once per result).
  static void SaveData();
};
