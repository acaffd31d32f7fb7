#pragma once
// The install date the developer panel moves back and forth (GameManager::SetInstallationDate_Add
// writes through here).
#include "engine/date_time.h"

class InstallationDate {
 public:
  // `now` moved by whole years, months and days in calendar order: a month back from
  // 31 March is the last day of February, a month back from January is December of the year before.
  static eng::DateTime Shifted(const eng::DateTime& now, int years, int months, int days);

#if MERGEBOARD_DEVELOPER
  // "InstallationDate" := now as text; its year, month and day keys := the shifted date; flush.
  static void SetAdd(int years, int months, int days);
#endif
};
