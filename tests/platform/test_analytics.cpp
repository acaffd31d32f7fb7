/*
 * Drives two analytics services through the engine's frame loop and reads back the JSON lines they
 * append to log files in the test's data folder. The first service must pass an asynchronous
 * dependency check before it writes, the second needs an initialise call, and both obey the stored
 * consent flag. Answers, remote configuration and ad callbacks arrive on later frames, so a test
 * makes a call, steps frames or seconds, and then looks at the callback's result or the log.
 * Settings overrides choose the outcome under test, such as the delay, the readiness or the ad
 * revenue.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/settings.h"
#include "platform/analytics_a.h"
#include "platform/analytics_b.h"
#include "platform/data_folder.h"
#include "platform/rewarded_ads.h"
#include "platform_fixture.h"

using namespace platform;
using nlohmann::json;

namespace {

// Each log line is a JSON document of its own, so the file is parsed line by line. A malformed
// line makes the parser throw, which fails the test instead of being skipped.
std::vector<json> Lines(const char* file) {
  std::vector<json> out;
  for (const auto& l : DataFolder::ReadLines(file)) out.push_back(json::parse(l));
  return out;
}

class AnalyticsTest : public PlatformTest {
 protected:
  // Runs the dependency check to its answer, as the frame loop would deliver it.
  std::optional<DependencyStatus> MakeAReady() {
    // Stays empty until the callback runs. The callback writes to this local by reference, so the
    // 0.6 seconds stepped below have to outlast the readiness delay.
    std::optional<DependencyStatus> answer;
    AnalyticsA::CheckAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
    Seconds(0.6f);
    return answer;
  }
};

}  // namespace

TEST_F(AnalyticsTest, ReadinessArrivesLateOnTheMainThread) {
  std::optional<DependencyStatus> answer;
  std::thread::id answeredOn;
  AnalyticsA::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    answer = s;
    answeredOn = std::this_thread::get_id();
  });
  AnalyticsA::LogEvent("consent_begin");  // before the answer: lost
  EXPECT_FALSE(answer.has_value());
  Seconds(0.3f);
  EXPECT_FALSE(answer.has_value());
  EXPECT_FALSE(AnalyticsA::IsReady());
  Seconds(0.3f);
  ASSERT_EQ(answer, DependencyStatus::Available);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_TRUE(AnalyticsA::IsReady());

  AnalyticsA::LogEvent("consent_complete");
  auto lines = Lines(AnalyticsA::kLogFile);
  // One line, not two: the event logged before the answer was dropped, not held back and written
  // once the service became ready.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["type"], "event");
  EXPECT_EQ(lines[0]["name"], "consent_complete");
  // Universal time of the fake clock, which has moved on with the frames.
  EXPECT_EQ(lines[0]["utc"].get<std::string>().substr(0, 20), "2026-03-16T09:00:00.");
}

// The answer lands on the first frame whose real time reaches the delay, whatever the machine's
// speed: a headless run hears it on the same frame every time.
class ReadinessFrame : public AnalyticsTest, public ::testing::WithParamInterface<float> {};

TEST_P(ReadinessFrame, AnswerLandsOnTheFrameTheDelayEnds) {
  const float delay = GetParam();
  eng::Settings::Override("analytics.ready_delay", std::to_string(delay));
  eng::Engine* e = eng::Engine::Instance();
  const double start = e->unscaledTime;
  const uint64_t firstFrame = e->frameCount;
  std::optional<double> heardAt;
  std::optional<uint64_t> heardOnFrame;
  AnalyticsA::CheckAndFixDependenciesAsync([&](DependencyStatus) {
    heardAt = e->unscaledTime - start;
    heardOnFrame = e->frameCount;
  });
  // The bound of 200 frames is about 3.3 seconds at 60 frames a second, well past the longest
  // delay of 1.25, so an answer that does not come fails the assertion below instead of hanging
  // the run.
  for (int i = 0; i < 200 && !heardAt; ++i) Frames(1);
  ASSERT_TRUE(heardAt.has_value());
  if (delay == 0) {
    EXPECT_EQ(*heardOnFrame, firstFrame + 1);  // the next frame, never inside the call
  } else {
    // The small tolerance absorbs rounding in the summed frame times. For a delay of 0.5 the
    // answer has to fall between 0.5 and just under 0.5167 seconds, which leaves room for a single
    // frame.
    EXPECT_GE(*heardAt + 1e-6, delay);
    EXPECT_LT(*heardAt - 1.0 / 60.0, delay);  // and not a frame later
  }
  EXPECT_TRUE(AnalyticsA::IsReady());
}

// Zero takes the next-frame branch of the test. The other two are whole numbers of frames, 30 and
// 75 at 60 a second, so an answer that slips by one frame shows up.
INSTANTIATE_TEST_SUITE_P(Delays, ReadinessFrame, ::testing::Values(0.f, 0.5f, 1.25f));

TEST_F(AnalyticsTest, ASecondCheckJoinsTheFirstAndAReadyServiceAnswersAtOnce) {
  int answers = 0;
  AnalyticsA::CheckAndFixDependenciesAsync([&](DependencyStatus) { ++answers; });
  // Asked while the first check is still pending. Both callbacks must be answered, which is why
  // the count reaches two.
  AnalyticsA::CheckAndFixDependenciesAsync([&](DependencyStatus) { ++answers; });
  Seconds(0.6f);
  EXPECT_EQ(answers, 2);
  AnalyticsA::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    EXPECT_EQ(s, DependencyStatus::Available);
    ++answers;
  });
  // Even a ready service does not call back inside the call; the answer waits for the next frame,
  // as callers may rely on the call returning first.
  EXPECT_EQ(answers, 2);
  Frames(1);
  EXPECT_EQ(answers, 3);
}

TEST_F(AnalyticsTest, UnavailableDependenciesDropEvents) {
  eng::Settings::Override("analytics.ready", "false");
  EXPECT_EQ(MakeAReady(), DependencyStatus::UnavailableOther);
  EXPECT_FALSE(AnalyticsA::IsReady());
  AnalyticsA::LogEvent("first_game_play");
  // A log that was not created reads as an empty string, so the check holds both for a missing
  // file and for one without the event.
  EXPECT_FALSE(DataFolder::Read(AnalyticsA::kLogFile).value_or("").find("first_game_play") != std::string::npos);
}

TEST_F(AnalyticsTest, EventParametersKeepTheirTypes) {
  ASSERT_EQ(MakeAReady(), DependencyStatus::Available);
  AnalyticsA::LogEvent(AnalyticsA::EventSpendVirtualCurrency,
                       {{AnalyticsA::ParameterItemName, "dailyrewards"},
                        {AnalyticsA::ParameterValue, 3},
                        {AnalyticsA::ParameterVirtualCurrencyName, std::string("booster_1")}});
  AnalyticsA::LogEvent("level_up", AnalyticsParam{"ratio", 0.5});
  auto lines = Lines(AnalyticsA::kLogFile);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "spend_virtual_currency");
  EXPECT_EQ(lines[0]["params"], json::parse(R"({"item_name":"dailyrewards","value":3,"virtual_currency_name":"booster_1"})"));
  // The JSON library treats 3 and 3.0 as equal, so the comparison above would also accept a float.
  // This line pins the stored type.
  EXPECT_TRUE(lines[0]["params"]["value"].is_number_integer());
  EXPECT_DOUBLE_EQ(lines[1]["params"]["ratio"].get<double>(), 0.5);
}

TEST_F(AnalyticsTest, DeclinedConsentDropsEveryCallOfBothServices) {
  // Both services are made ready first, so the empty logs below can be explained by the consent
  // flag alone.
  ASSERT_EQ(MakeAReady(), DependencyStatus::Available);
  AnalyticsB::Initialize();
  eng::PlayerPrefs::SetInt("consentAllowed", 0);
  AnalyticsA::LogEvent("consent_begin");
  AnalyticsB::AddDesignEvent("anything");
  AnalyticsB::AddResourceEvent(ResourceFlowType::Source, "Coins", 1000, "RewardInitial", "Installation");
  EXPECT_TRUE(DataFolder::ReadLines(AnalyticsA::kLogFile).empty());
  EXPECT_TRUE(DataFolder::ReadLines(AnalyticsB::kLogFile).empty());

  // Consent is looked at on each call, with no new initialise needed. A count of one afterwards
  // also shows that the calls made while consent was declined were discarded and not queued.
  eng::PlayerPrefs::SetInt("consentAllowed", 1);
  AnalyticsA::LogEvent("consent_begin");
  AnalyticsB::AddDesignEvent("anything");
  EXPECT_EQ(DataFolder::ReadLines(AnalyticsA::kLogFile).size(), 1u);
  EXPECT_EQ(DataFolder::ReadLines(AnalyticsB::kLogFile).size(), 1u);
}

TEST_F(AnalyticsTest, SecondServiceDropsCallsBeforeInitialise) {
  eng::Debug::BeginCapture();
  AnalyticsB::AddProgressionEvent(ProgressionStatus::Start, "GameMode00", "Level0001", "");
  AnalyticsB::AddDesignEvent("x");
  auto captured = eng::Debug::EndCapture();
  EXPECT_TRUE(DataFolder::ReadLines(AnalyticsB::kLogFile).empty());
  int warnings = 0;
  for (auto& [level, text] : captured)
    if (text.find("[AnalyticsB] Not initialised") != std::string::npos) ++warnings;
  // Two calls were dropped but the warning appears once, so a game that logs often before
  // initialising does not flood its log.
  EXPECT_EQ(warnings, 1);
}

TEST_F(AnalyticsTest, SecondServiceWritesEachKindOfEvent) {
  AnalyticsB::Initialize();
  AnalyticsB::AddProgressionEvent(ProgressionStatus::Start, "GameMode00", "Level0001", "");
  AnalyticsB::AddProgressionEvent(ProgressionStatus::Complete, "GameMode02", "Level0012", "ab_iap_view_v1", 340);
  AnalyticsB::AddResourceEvent(ResourceFlowType::Sink, "SecondBooster", 1, "GamePlay", "SecondBooster0001");
  AnalyticsB::AddDesignEvent("tutorial:ok", 2.0);
  AnalyticsB::AddAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "local", "RV_game_classic_continue");
  auto lines = Lines(AnalyticsB::kLogFile);
  ASSERT_EQ(lines.size(), 5u);
  // The time and frame number depend on when the event was written. They are erased from a copy so
  // that the rest of the record can be compared as a whole, which also catches unexpected extra
  // fields.
  auto strip = [](json j) {
    j.erase("utc");
    j.erase("frame");
    return j;
  };
  // An empty third part is still written as an empty string, while the score is left out when the
  // caller gives none; compare the next record, which carries 340.
  EXPECT_EQ(strip(lines[0]), json::parse(R"({"type":"progression","status":"start","progression01":"GameMode00","progression02":"Level0001","progression03":""})"));
  EXPECT_EQ(strip(lines[1]), json::parse(R"({"type":"progression","status":"complete","progression01":"GameMode02","progression02":"Level0012","progression03":"ab_iap_view_v1","score":340})"));
  EXPECT_EQ(strip(lines[2]), json::parse(R"({"type":"resource","flow":"sink","currency":"SecondBooster","amount":1.0,"item_type":"GamePlay","item_id":"SecondBooster0001"})"));
  EXPECT_EQ(strip(lines[3]), json::parse(R"({"type":"design","event_id":"tutorial:ok","value":2.0})"));
  EXPECT_EQ(strip(lines[4]), json::parse(R"({"type":"ad","action":"reward_received","ad_type":"rewarded_video","ad_sdk":"local","placement":"RV_game_classic_continue"})"));
}

TEST_F(AnalyticsTest, RemoteConfigurationIsReadyAFrameAfterInitialise) {
  int updates = 0;
  // The handler is added before initialising so that the update cannot be missed, and it checks
  // that the values are already readable when the event is raised.
  AnalyticsB::OnRemoteConfigsUpdated().Add([&] {
    ++updates;
    EXPECT_TRUE(AnalyticsB::IsRemoteConfigsReady());
  });
  AnalyticsB::Initialize();
  EXPECT_FALSE(AnalyticsB::IsRemoteConfigsReady());
  EXPECT_EQ(AnalyticsB::GetRemoteConfigsValueAsString("ab_iap_view", "none"), "none");
  Frames(2);
  EXPECT_EQ(updates, 1);
  // The default passed here is "none", so "0" must have come from the loaded configuration. The
  // override further down then wins over that loaded value.
  EXPECT_EQ(AnalyticsB::GetRemoteConfigsValueAsString("ab_iap_view", "none"), "0");
  EXPECT_EQ(AnalyticsB::GetRemoteConfigsValueAsString("no_such_key", "dflt"), "dflt");
  eng::Settings::Override("remote.ab_iap_view", "2");
  EXPECT_EQ(AnalyticsB::GetRemoteConfigsValueAsString("ab_iap_view", "0"), "2");
}

TEST_F(AnalyticsTest, MissingOrMalformedRemoteFileIsNeverReady) {
  // The null pointer means no file at all and needs the cast so that the list has one element
  // type. The last case is valid JSON but an array, which must be refused like broken text.
  for (const char* content : {static_cast<const char*>(nullptr), "{ not json", "[1, 2]"}) {
    // Each round starts from reset services, because a service initialised in the round before
    // would not show how this round's file is handled.
    platform::ResetAll();
    auto root = dataDir_ / "res";
    std::filesystem::create_directories(root / "Config");
    std::filesystem::remove(root / "Config" / "RemoteConfig.json");
    if (content) {
      std::ofstream(root / "Config" / "RemoteConfig.json") << content;
    }
    eng::Resources::SetRoot(root.string());
    int updates = 0;
    AnalyticsB::OnRemoteConfigsUpdated().Add([&] { ++updates; });
    eng::Debug::BeginCapture();
    AnalyticsB::Initialize();
    Frames(2);
    EXPECT_TRUE(eng::Debug::CapturedContains("[AnalyticsB]"));
    eng::Debug::EndCapture();
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(AnalyticsB::IsRemoteConfigsReady());
    EXPECT_EQ(AnalyticsB::GetRemoteConfigsValueAsString("ab_iap_view", "0"), "0");
  }
}

TEST_F(AnalyticsTest, AdImpressionsAreRecordedOnceSubscribed) {
  eng::Settings::Override("ads.revenue", "0.5");
  eng::Settings::Override("ads.duration", "1");
  AnalyticsB::Initialize();
  AnalyticsB::SubscribeToAdImpressions();
  // The repeated subscription is deliberate: the single impression line expected below proves that
  // it does not record an impression twice.
  AnalyticsB::SubscribeToAdImpressions();
  RewardedAds::Initialize();
  Frames(1);
  RewardedAds::ShowRewardedVideo("RV_daily_spin_free", nullptr);
  Seconds(2.f);
  auto lines = Lines(AnalyticsB::kLogFile);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["type"], "impression");
  EXPECT_EQ(lines[0]["placement"], "RV_daily_spin_free");
  EXPECT_DOUBLE_EQ(lines[0]["revenue"].get<double>(), 0.5);
}
