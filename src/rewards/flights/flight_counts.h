#pragma once
// How many sprites a collect flight shows for a value: bigger rewards burst bigger, up to a cap.

namespace flight_counts {

// Boosters, lightning and tutorial hands: the value itself up to 10, then 15 to 40.
int Booster(int value);
// Coins and gems: the value itself up to 5, then 7 to 65.
int Coins(int value);
// Coins or stars flying to the next brick: at least 3, up to 30.
int NextBrick(int value);
// Trophies: the value itself up to 5, then 8 to 55.
int Trophy(int value);

}  // namespace flight_counts
