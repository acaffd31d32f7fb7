/*
 * Hands each booster payment to one replaceable callback, or logs it when none is set; the log
 * line leaves out the amount.
 */
#include "board/board_analytics.h"

#include "engine/log.h"

namespace {
BoardAnalytics::BoostersSpentSink& Sink() {
  // Built on first use, so a sink set during static initialisation still finds it constructed.
  static BoardAnalytics::BoostersSpentSink sink;
  return sink;
}
}  // namespace

void BoardAnalytics::SetBoostersSpentSink(BoostersSpentSink sink) { Sink() = std::move(sink); }

void BoardAnalytics::Event_GameAnalytics_Boosters_Spent(const std::string& currency, float amount,
                                                        const std::string& itemType, const std::string& itemId) {
  if (Sink()) {
    Sink()(currency, amount, itemType, itemId);
    return;
  }
  eng::Debug::Log("[BoardAnalytics] Boosters spent " + currency + " " + itemType + " " + itemId);
}
