// Renders the framework's screens headless into PNG files (in MB_SHOTS_DIR when set) and checks
// a few pixels, so the look can be reviewed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/display.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/popup_manager.h"
#include "ui/settings_popup.h"
#include "ui_test.h"

namespace {
// getenv gives null when MB_SHOTS_DIR is unset, and the shots then go to the system's temp
// directory. The directory is not created here, so a set value has to name one that exists.
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("MB_SHOTS_DIR");
  std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path();
  return (base / name).string();
}
}  // namespace

class LookTest : public UiTest {};

TEST_F(LookTest, SettingsPopupOverAScene) {
  eng::UIBuilder::AddImage("Background", canvas->transform(), eng::UIBuilder::Stretch(), eng::Sprite::Get("white"),
                           eng::Color::FromRGBA8(0x6b, 0xc5, 0xd8));
  Kvo::SettingsPopup* popup = Kvo::SettingsPopup::Build(canvas->transform());
  eng::GameObject* mgrGo = eng::GameObject::Create("PopupManager");
  // The manager sleeps while popupInfos is filled, so that it wakes with its list already in
  // place.
  mgrGo->SetActive(false);
  auto* mgr = mgrGo->AddComponent<Kvo::PopupManager>();
  mgr->popupInfos = {{"settings", popup}};
  mgrGo->SetActive(true);
  mgr->Show("settings");
  Seconds(0.5f);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("ui_settings_popup.png")));
  // the dimmer darkens the scene's background
  eng::Color corner = eng::Display::ReadPixel(20, 20);
  // The background's blue is 0xd8, which is 216 / 255 or about 0.85, so a value under 0.6 needs a
  // dark layer drawn over it.
  EXPECT_LT(corner.b, 0.6f);
}

TEST_F(LookTest, OverlayWithCoinBarToastAndSpinner) {
  eng::UIBuilder::AddImage("Background", canvas->transform(), eng::UIBuilder::Stretch(), eng::Sprite::Get("white"),
                           eng::Color::FromRGBA8(0xf4, 0xf1, 0xea));
  // The coins are set before the overlay is built, and the bar's label must show 12345 with a
  // thousands separator, as "12,345".
  UserProgress::Current().SetCoins(12345);
  eng::GameObject* overlay = BuildCommonUI(nullptr);
  auto* ui = overlay->GetComponent<CommonUI>();
  Frame();
  ui->_CoinGem->Show();
  ui->SetToast("Not enough coins!", 1.5f);
  Seconds(0.4f);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("ui_overlay.png")));
  ui->Loading(true);
  Seconds(0.4f);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("ui_loading.png")));
  EXPECT_EQ(ui->_CoinGem->textCoin->text, "12,345");
#ifdef MERGEBOARD_DEVELOPER
  // The spinner is switched off first, so that it does not stay up for the panel's picture.
  ui->Loading(false);
  ui->Debug_Open_DebugPanel();
  ui->Debug_Open_DebugSettings_3();
  Seconds(0.3f);
  ASSERT_TRUE(eng::Display::SavePng(ShotPath("ui_developer_panel.png")));
#endif
}
