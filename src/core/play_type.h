#pragma once
// The play type of the game being started (GameManager::game_mode): the home screen sets it,
// a board with play types copies it when it starts.
enum class PlayType { Classic = 0, DailyChallenge = 1, Journey = 2, Tutorial = 3 };
