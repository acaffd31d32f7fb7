/*
 * Checks local reminders through the JSON record that the notification service keeps in the data
 * folder. Scheduling returns a positive id, or 0 when it is refused for want of initialising,
 * permission or a sensible delay. Initialising also reads back what an earlier run recorded and
 * drops the entries that have already fired.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "platform/notifications.h"
#include "platform_fixture.h"

using namespace platform;
using nlohmann::json;

namespace {
class NotificationsTest : public PlatformTest {
 protected:
  // Reads the file afresh on each call, so a test sees what was really written. A missing record
  // counts as an empty object.
  json Record() { return json::parse(DataFolder::Read(Notifications::kRecordFile).value_or("{}")); }
};
}  // namespace

TEST_F(NotificationsTest, NothingIsScheduledBeforeInitialise) {
  EXPECT_EQ(Notifications::Schedule("t", "b", 60, ""), 0);
  EXPECT_TRUE(Notifications::Scheduled().empty());
}

TEST_F(NotificationsTest, ScheduledRemindersAreRecordedForTestsToRead) {
  Notifications::Initialize();
  Notifications::RequestPermission();
  // 23 hours and 50 minutes, which is 85800 seconds.
  const long long dayLess10 = (23 * 60 + 50) * 60;
  int repeating = Notifications::ScheduleRepeating("Merge Board : Play", "Play right now!", dayLess10, dayLess10,
                                                   "Opened from Wisp Minimized Notification");
  int once = Notifications::Schedule("Daily reward", "Waiting", 5 * 3600 + 3 * 60 + 20, "Opened from Wisp Notification");
  EXPECT_GT(repeating, 0);
  EXPECT_GT(once, repeating);
  json r = Record();
  EXPECT_EQ(r["permission_requests"], 1);
  ASSERT_EQ(r["scheduled"].size(), 2u);
  EXPECT_EQ(r["scheduled"][0]["repeat_seconds"], dayLess10);
  EXPECT_EQ(r["scheduled"][0]["custom_data"], "Opened from Wisp Minimized Notification");
  EXPECT_EQ(r["scheduled"][1]["delay_seconds"], 18200);
  EXPECT_EQ(r["scheduled"][1]["repeat_seconds"], 0);
  // 5 hours, 3 minutes and 20 seconds make 18200 seconds. No frames are stepped here, so the fake
  // clock still stands at its start and the sum is exact.
  EXPECT_EQ(r["scheduled"][1]["fire_at_utc_ms"], kUtcStartMillis + 18200 * 1000LL);
  EXPECT_EQ(r["scheduled"][1]["title"], "Daily reward");

  Notifications::CancelAll();
  EXPECT_TRUE(Record()["scheduled"].empty());
  EXPECT_EQ(Record()["cancel_all_calls"], 1);
}

TEST_F(NotificationsTest, WithoutPermissionOrWithNonsenseDelaysNothingIsScheduled) {
  Notifications::Initialize();
  struct Case {
    const char* permission;
    long long delay, repeat;
  } cases[] = {{"false", 60, 0}, {"true", 0, 0}, {"true", -5, 0}, {"true", 60, -1}};
  for (const auto& c : cases) {
    eng::Settings::Override("notifications.permission", c.permission);
    // A repeat of -1 is not zero, so it takes the repeating call, where it must be refused.
    int id = c.repeat ? Notifications::ScheduleRepeating("t", "b", c.delay, c.repeat, "")
                      : Notifications::Schedule("t", "b", c.delay, "");
    EXPECT_EQ(id, 0) << c.permission << " " << c.delay << " " << c.repeat;
  }
  EXPECT_TRUE(Notifications::Scheduled().empty());
  eng::Settings::Override("notifications.permission", "false");
  Notifications::RequestPermission();  // refused by the system
  EXPECT_EQ(Record()["permission_granted"], false);
  // The scheduling attempts above did not count as requests; just the explicit one did.
  EXPECT_EQ(Record()["permission_requests"], 1);
}

TEST_F(NotificationsTest, WhatAnEarlierRunLeftIsStillScheduledUntilItFires) {
  std::ofstream(DataPath(Notifications::kRecordFile)) << json{
      {"scheduled",
       {{{"id", 3}, {"title", "past"}, {"repeat_seconds", 0}, {"fire_at_utc_ms", kUtcStartMillis - 1000}},
        {{"id", 4}, {"title", "later"}, {"repeat_seconds", 0}, {"fire_at_utc_ms", kUtcStartMillis + 1000}},
        {{"id", 5}, {"title", "daily"}, {"repeat_seconds", 85800}, {"fire_at_utc_ms", kUtcStartMillis - 1000}},
        {{"id", "bad"}}}}}.dump();
  Notifications::Initialize();
  // Of the four entries, 3 is dropped as a one-off whose time has passed and the one with a text
  // for an id as malformed. Entry 5 is also past due but repeats, so it stays beside 4.
  ASSERT_EQ(Notifications::Scheduled().size(), 2u);
  EXPECT_EQ(Notifications::Scheduled()[0].title, "later");
  EXPECT_EQ(Notifications::Scheduled()[1].title, "daily");
  // New ids go on from the highest one read, 5, so a reminder cannot take over the id of one still
  // pending.
  EXPECT_EQ(Notifications::Schedule("t", "b", 60, ""), 6);
}
