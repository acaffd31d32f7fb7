#pragma once
// The game ids of the merge board: the asset names of its four presets, one per play type
// (GameManager.game_mode 0 Classic, 1 Daily challenge, 2 Journey, 3 Tutorial), and those of
// the other boards. A game id is the key of its saved board and part of resource paths,
// so only these are accepted there.
#include <array>
#include <string_view>

struct GameIds {
  static constexpr std::string_view Merged_Classic = "Merged_Classic";
  static constexpr std::string_view Merged_DailyChallenge = "Merged_DailyChallenge";
  static constexpr std::string_view Merged_Journey = "Merged_Journey";
  static constexpr std::string_view Merged_Tutorial = "Merged_Tutorial";

  // By play type.
  static constexpr std::array<std::string_view, 4> kMerged = {Merged_Classic, Merged_DailyChallenge, Merged_Journey,
                                                              Merged_Tutorial};

  // The path-merge boards, on square and on hexagonal cells.
  static constexpr std::string_view PathMerge_Square = "PathMerge_Square";
  static constexpr std::string_view PathMerge_Hex = "PathMerge_Hex";
  static constexpr std::array<std::string_view, 2> kPathMerge = {PathMerge_Square, PathMerge_Hex};

  // The 1010 board, by play type.
  static constexpr std::string_view Block1010_Classic = "Block1010_Classic";
  static constexpr std::string_view Block1010_DailyChallenge = "Block1010_DailyChallenge";
  static constexpr std::string_view Block1010_Journey = "Block1010_Journey";
  static constexpr std::string_view Block1010_Tutorial = "Block1010_Tutorial";
  static constexpr std::array<std::string_view, 4> kBlock1010 = {Block1010_Classic, Block1010_DailyChallenge,
                                                                 Block1010_Journey, Block1010_Tutorial};

  static constexpr std::string_view Make10 = "Make10";
  // The falling powers-of-two board.
  static constexpr std::string_view Bricks2048 = "Bricks2048";

  // The tap-to-merge board, by play type.
  static constexpr std::string_view Get11_Classic = "Get11_Classic";
  static constexpr std::string_view Get11_DailyChallenge = "Get11_DailyChallenge";
  static constexpr std::string_view Get11_Journey = "Get11_Journey";
  static constexpr std::string_view Get11_Tutorial = "Get11_Tutorial";
  static constexpr std::array<std::string_view, 4> kGet11 = {Get11_Classic, Get11_DailyChallenge, Get11_Journey,
                                                             Get11_Tutorial};
  // The rings board, by play type.
  static constexpr std::string_view Rings_Classic = "Rings_Classic";
  static constexpr std::string_view Rings_DailyChallenge = "Rings_DailyChallenge";
  static constexpr std::string_view Rings_Journey = "Rings_Journey";
  static constexpr std::string_view Rings_Tutorial = "Rings_Tutorial";
  static constexpr std::array<std::string_view, 4> kRings = {Rings_Classic, Rings_DailyChallenge, Rings_Journey,
                                                             Rings_Tutorial};

  // The countdown dice board, by play type.
  static constexpr std::string_view CountDown_Classic = "CountDown_Classic";
  static constexpr std::string_view CountDown_DailyChallenge = "CountDown_DailyChallenge";
  static constexpr std::string_view CountDown_Journey = "CountDown_Journey";
  static constexpr std::string_view CountDown_Tutorial = "CountDown_Tutorial";
  static constexpr std::array<std::string_view, 4> kCountDown = {CountDown_Classic, CountDown_DailyChallenge,
                                                                 CountDown_Journey, CountDown_Tutorial};

  static constexpr bool IsKnown(std::string_view id) {
    for (std::string_view known : kMerged)
      if (known == id) return true;
    for (std::string_view known : kGet11)
      if (known == id) return true;
    for (std::string_view known : kBlock1010)
      if (known == id) return true;
    for (std::string_view known : kPathMerge)
      if (known == id) return true;
    if (id == Make10) return true;
    for (std::string_view known : kCountDown)
      if (known == id) return true;
    for (std::string_view known : kRings)
      if (known == id) return true;
    if (id == Bricks2048) return true;
    return false;
  }
};
