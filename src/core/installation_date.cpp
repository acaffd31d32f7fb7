/*
 * Shifts dates by calendar steps and, in developer builds, stores the result in the preferences.
 */
#include "core/installation_date.h"

#include "engine/prefs.h"

eng::DateTime InstallationDate::Shifted(const eng::DateTime& now, int years, int months, int days) {
  // Days go last: 31 March with -1 month and -1 day lands on the end of February, then steps back
  // one day.
  return now.AddYears(years).AddMonths(months).AddDays(days);
}

#if MERGEBOARD_DEVELOPER
void InstallationDate::SetAdd(int years, int months, int days) {
  const eng::DateTime now = eng::DateTime::Now();
  const eng::DateTime date = Shifted(now, years, months, days);
  eng::PlayerPrefs::SetString("InstallationDate", now.ToString());
  eng::PlayerPrefs::SetInt("InstallationDate_Year", date.Year());
  eng::PlayerPrefs::SetInt("InstallationDate_Month", date.Month());
  eng::PlayerPrefs::SetInt("InstallationDate_Day", date.Day());
  eng::PlayerPrefs::Save();
}
#endif
