/*
 * Gives the sounds one set of identifiers, so callers name a clip through a constant or a function
 * and not through a literal. The values are bare clip names: SoundManager puts Data::path_sound in
 * front of them when it loads a clip. Two names are built at the moment of the call, because one
 * depends on saved game data and the other on a random draw.
 */
#pragma once
// The names of every sound the game plays, loaded from "Sounds/" when played.
#include <string>

// Members are static, so no object is needed, and inline, so including the header from several
// source files still leaves one copy of each string. When a clip is renamed its value here must
// follow; the identifier can stay, which spares the callers. PlayEffect plays nothing when the
// load yields no clip, so a misspelt value shows up as silence.
class SoundList {
 public:
  static inline const std::string sound_common_btn_in = "sound_common_btn_in";
  static inline const std::string sound_common_btn_close = "sound_common_btn_close";
  // The value differs from the identifier here, so search for the string, not the member name,
  // when looking for the clip.
  static inline const std::string sound_play_bgm_main = "pizz_menu_basic_loop";
  static inline const std::string sound_play_sfx_in = "sound_play_sfx_in";
  static inline const std::string sound_common_sfx_swipe = "sound_common_sfx_swipe";
  static inline const std::string sound_skin_btn_equip = "sound_skin_btn_equip";
  static inline const std::string sound_result_sfx_levelup = "sound_result_sfx_levelup";
  static inline const std::string sound_common_sfx_coin = "sound_common_sfx_coin";
  static inline const std::string sound_common_sfx_gem = "sound_common_sfx_gem";
  static inline const std::string sound_common_sfx_error = "sound_common_sfx_error";
  // The "mp3" is part of the clip name itself, not a file extension; there is no dot before it.
  static inline const std::string sound_common_sfx_get_skinmp3 = "sound_common_sfx_get_skinmp3";
  static inline const std::string sound_play_sfx_allclearbonus0 = "sound_play_sfx_allclearbonus0";
  static inline const std::string items_cards_shuffle_01 = "items_cards_shuffle_01";
  static inline const std::string items_dice_01 = "items_dice_01";
  static inline const std::string items_dice_02 = "items_dice_02";
  static inline const std::string items_dice_03 = "items_dice_03";
  static inline const std::string items_stone_grab_01 = "items_stone_grab_01";
  static inline const std::string special_6 = "special_6";
  static inline const std::string special_powerup_5 = "special_powerup_5";
  static inline const std::string special_powerup_6 = "special_powerup_6";
  static inline const std::string special_powerup_11 = "special_powerup_11";
  static inline const std::string special_powerup_12 = "special_powerup_12";
  static inline const std::string special_powerup_13 = "special_powerup_13";
  static inline const std::string special_powerup_19 = "special_powerup_19";
  static inline const std::string voxel_explosion_lightning = "voxel_explosion_lightning";
  static inline const std::string voxel_shoot_lightning = "voxel_shoot_lightning";
  static inline const std::string voxel_shoot_lightning2 = "voxel_shoot_lightning2";
  static inline const std::string you_win_4 = "you_win_4";
  static inline const std::string firework_1 = "firework_1";
  static inline const std::string firework_2 = "firework_2";
  static inline const std::string firework_3 = "firework_3";
  static inline const std::string sound_play_sfx_coin = "sound_play_sfx_coin";
  static inline const std::string sound_play_sfx_star = "sound_play_sfx_star";
  static inline const std::string sound_play_sfx_timer_start = "sound_play_sfx_timer_start";
  static inline const std::string sound_play_sfx_timer_tick = "sound_play_sfx_timer_tick";
  static inline const std::string sound_play_sfx_timer_end = "sound_play_sfx_timer_end";
  static inline const std::string sound_play_sfx_made_number = "sound_play_sfx_made_number";
  static inline const std::string sound_gameover_sfx_newhighscore = "sound_gameover_sfx_newhighscore";

  // "sound_play_bgm" followed by GameData::BgmCount().
  static std::string sound_play_bgm();
  // "sound_play_sfx_combo_merge" followed by 0 or 1, drawn at each read.
  static std::string sound_play_sfx_combo_merge();
};
