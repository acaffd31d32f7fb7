#pragma once
// Texts the game asks for by number. Each member's name is its key in the language files;
// add a member here and its text to every file under data/Localization/.
#include <string_view>

namespace platform {

enum class WordIDs : int {
  Wisp_Notification_Game_Title_ID = 130,
  Wisp_Notification_Game_SubTitle_ID = 131,
  Wisp_Notification_Description_ID = 132,
  Wisp_Notification_Daily_Rewards_Title_ID = 159,
  Wisp_Notification_Daily_Rewards_Body_ID = 160,
};

// The key of a word id; empty for a number that is not a member.
std::string_view WordIdKey(WordIDs id);

}  // namespace platform
