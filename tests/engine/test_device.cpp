/*
 * Exercises link opening and vibration in Device by their return values and captured log lines. A
 * table covers the address check alone, then OpenURL runs with a recording opener and again with
 * none set. The opener is shared static state, so the test that installs one clears it before
 * ending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/log.h"

using namespace eng;

namespace {

struct UrlCase {
  const char* url;
  bool openable;
};

class UrlTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTable, OnlyPlainHttpsLinksOpen) {
  EXPECT_EQ(Device::IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

// Scheme case does not matter and a port may follow the host, but an empty host, a user part, a
// leading hyphen, a space or newline, shell characters and non-ASCII bytes each make the address
// unopenable.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlTable,
    ::testing::Values(UrlCase{"https://example.com", true}, UrlCase{"https://example.com/terms?lang=en#top", true},
                      UrlCase{"HTTPS://Example.com:443/a", true}, UrlCase{"http://example.com", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"ftp://example.com", false}, UrlCase{"https://", false}, UrlCase{"https:///x", false},
                      UrlCase{" https://example.com", false}, UrlCase{"https://exa mple.com", false},
                      UrlCase{"https://example.com/\"; rm -rf ~", false}, UrlCase{"https://example.com/$(id)`x`", false},
                      UrlCase{"https://user@evil.example", false}, UrlCase{"https://-flag.example", false},
                      UrlCase{"https://example.com/\n", false}, UrlCase{"https://exampl\xc3\xa9.com", false},
                      UrlCase{"", false}));

TEST(DeviceTest, OpenUrlRefusesNonHttpsBeforeAnyOpener) {
  std::vector<std::string> opened;
  Device::SetUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  Debug::BeginCapture();
  EXPECT_FALSE(Device::OpenURL("http://example.com"));
  EXPECT_FALSE(Device::OpenURL("market://details?id=x"));
  EXPECT_TRUE(Device::OpenURL("https://example.com/policy"));
  auto lines = Debug::EndCapture();
  // The opener holds a reference to the local vector, so it must be gone before this test returns.
  Device::SetUrlOpener({});
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/policy"});
  // Two refusals give two lines and the opened link gives none; the assert also guards the index
  // below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].second, "[Device] Refused to open link 'http://example.com': only https links are opened");
}

TEST(DeviceTest, OpenUrlWithoutADisplayOpensNothing) {
  Debug::BeginCapture();
  // The address passes the check, so false comes from the missing display.
  EXPECT_FALSE(Device::OpenURL("https://example.com"));
  EXPECT_TRUE(Debug::CapturedContains("[Device] No display; link not opened"));
  Debug::EndCapture();
}

TEST(DeviceTest, VibrationWithoutHapticsIsQuietAfterOneLine) {
  // Zero strength or zero duration is refused on any machine, so these run before the skip and
  // outside the capture.
  EXPECT_FALSE(Device::Vibrate(0.f, 0.f, 30));  // nothing asked
  EXPECT_FALSE(Device::Vibrate(1.f, 0.f, 0));
  if (Device::HasHaptics()) GTEST_SKIP() << "this machine has a haptic device";
  Debug::BeginCapture();
  EXPECT_FALSE(Device::Vibrate(1.f, 0.f, 30));
  EXPECT_FALSE(Device::Vibrate(1.f, 0.5f, 30));
  auto lines = Debug::EndCapture();
  // The line may have come already with HasHaptics' probe in an earlier test; never twice.
  EXPECT_LE(lines.size(), 1u);
  Device::Shutdown();
}

}  // namespace
