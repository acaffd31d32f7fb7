/*
 * Runs the HUD of the play screen: its buttons, comments and banners, the free-coins offer, the
 * goal counters and the ways to other scenes. OnEnable copies the game mode from GameManager, and
 * later methods branch on that copy. Handlers do their immediate part and leave the timed part to
 * coroutines, which wait and then save, load a scene or move a bar. The board is reached through
 * BaseGameController::Current, popups and the coin bar through HudOverlay. HomeSequence saves the
 * game as it stands, while OnClick_Restart_SettingPopup marks it over before the load.
 */
#include "play/ctr_ui.h"

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "ui/progress_bar.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/saturating.h"
#include "platform/game_services.h"
#include "platform/haptics.h"
#include "platform/rewarded_ads.h"
#include "play/combo_effect_text.h"
#include "play/comment_pop.h"
#include "play/countdown_timer.h"
#include "play/floating_number.h"
#include "play/hud_overlay.h"
#include "play/popup_game_continue.h"
#include "ui/popup_manager.h"

namespace {

eng::Ref<CtrUI> cached;

GameManager* GM() { return GameManager::Instance(); }

void PlayEffect(const std::string& name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(name);
}

void LoadScene(const std::string& scene) {
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(scene);
}

void Show(const eng::Ref<eng::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

// Gives null both for a missing object and for one without a bar, so callers have one result to
// test.
ProgressBar* BarOf(const eng::Ref<eng::GameObject>& go) { return go ? go->GetComponent<ProgressBar>() : nullptr; }

// A goal counter: count, "/" and goal in plain digits.
std::string Counter(long long count, long long goal) { return std::to_string(count) + "/" + std::to_string(goal); }

}  // namespace

CtrUI* CtrUI::instance() {
  if (!cached) cached = eng::Object::FindObjectOfType<CtrUI>();
  return cached.get();
}

// ---- rules ------------------------------------------------------------------------------

float CtrUI::CameraSizeForAspect(float ratio) {
  // The ratio is width over height, and a narrower screen gets a larger size to keep the board's
  // width in view. A 1080 x 2400 screen has 0.45 and gets 7.8, 1080 x 2160 has 0.5 and gets 7.2,
  // and 1080 x 1920 has 0.5625 and gets 6.4. A ratio right on a bound falls into the next band.
  if (ratio < 0.47f) return 7.8f;
  if (ratio < 0.48f) return 7.6f;
  if (ratio < 0.495f) return 7.4f;
  if (ratio < 0.55f) return 7.2f;
  return 6.4f;
}

std::string CtrUI::RankText(int rank) {
  // Zero is also what OnEnable passes when there is no GameManager, so it has to read as no rank.
  if (rank <= 0) return "-";
  return "#" + eng::Format::Ordinal(rank);
}

std::string CtrUI::RewardAdCoinsPlacement(int mode) {
  switch (mode) {
    case 0: return "RV_game_classic_reward_ad_coins";
    case 1: return "RV_game_dailychallenge_reward_ad_coins";
    case 2: return "RV_game_journey_reward_ad_coins";
    // The empty name tells _OnClick_Reward_Ad_Coins that this mode has no ad to show.
    default: return "";
  }
}

// ---- creation and enabling --------------------------------------------------------------

void CtrUI::Awake() {
  CtrBase::Awake();
  // Replaces a handle left from an earlier scene, so instance() needs no search from here on.
  cached = this;
  LaunchServices::Slot::Install(gameObject(), &launchServices_);
  BoardScreens::Slot::Install(gameObject(), &boardScreens_);
  if (_ComboEffectText) _ComboEffectText->UIReset();
  SetCameraSize();
  HidePopups();
}

void CtrUI::OnDestroy() {
  // Awake installed these same two pointers; they are taken out before the component goes, so the
  // slots don't keep pointing at it.
  LaunchServices::Slot::Uninstall(&launchServices_);
  BoardScreens::Slot::Uninstall(&boardScreens_);
}

void CtrUI::SetCameraSize() {
  // A camera set on the component wins over the scene's main one.
  eng::Camera* camera = mainCamera ? mainCamera.get() : eng::Camera::main();
  if (!camera) return;
  // The casts matter: whole-number division would make the ratio of any portrait screen 0.
  const float ratio = static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height());
  camera->orthographicSize = CameraSizeForAspect(ratio);
}

void CtrUI::HidePopups() {
  if (imageComboCommemt) imageComboCommemt->gameObject()->SetActive(false);
  if (imageScoreCommemt) imageScoreCommemt->gameObject()->SetActive(false);
  Show(popupBooster_1, false);
  Show(popupBooster_2, false);
  Show(popupBooster_3, false);
  Show(Popup_Game_Complete, false);
}

void CtrUI::OnEnable() {
  GameManager* gm = GM();
  if (gm) gm->switchHomeSceneForLeaderboard = false;
  // Without a GameManager the HUD behaves as in mode 0.
  gameMode = gm ? gm->game_mode : 0;
  if (textRank) textRank->text = RankText(gm ? gm->myRank_High_Scores : 0);
  HidePopups();
  if (textDayMMMMd) textDayMMMMd->text.clear();
  Show(Gauge_HorizontalBar, false);
  Show(Goal_Score_Gauge_HorizontalBar, false);
  // The goals start hidden; the Update_Goal methods switch on the ones they fill.
  Show(Goal_Latch, false);
  Show(Goal_Star, false);
  Show(Goal_Block, false);
  Show(Goal_Stone, false);
  if (ImageBackground) {
    // Modes other than 1 and 2 keep the colour the image already has.
    if (gameMode == 2) {
      ImageBackground->color = eng::Color(1, 0.5f, 0, 1);
    } else if (gameMode == 1) {
      ImageBackground->color = eng::Color(0.7f, 0, 1, 1);
    }
  }
  if (gameMode == 1 && textDayMMMMd && gm) textDayMMMMd->text = gm->dayMM_DailyChallenge;
  Show(Button_Reward_Ad_Coins, false);
  if (gm) gm->Reset_CooldownTimes_Ads();
}

// ---- every frame: the back key and the free-coins offer ------------------------------------

void CtrUI::Update() {
  // The popup is asked to close only in the frame of the key press, because the key test comes
  // first. A press that closed something doesn't count towards opening the settings.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape) && Kvo::CloseNewestPopupOfScene()) {
    // The key closed a popup; the count starts afresh for the next press on the bare screen.
    EscapeClick();
  } else if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) {
    // A press only counts here. The next frame without one finds the count at 1 and opens the
    // settings; a pending EscapeClickLater would otherwise take the count back to 0 after
    // kEscapeResetTime.
    ++ClickCount;
    if (!EscapeClickPending()) escapeClickTask_ = eng::Task::Run(EscapeClickLater(), gameObject());
  } else if (ClickCount == 1) {
    // Moving on to 2 makes the settings open once and not again in each following frame.
    ClickCount = 2;
    if (EscapeClickPending())
      if (eng::Engine* e = eng::Engine::Instance()) e->scheduler().Stop(escapeClickTask_);
    escapeClickTask_ = 0;
    HudOverlay::ShowPopup("settings");
  }
  // The tutorial's short first game has no offer to make.
  if (gameMode != 3) _Check_Button_Reward_Ad_Coins();
}

bool CtrUI::EscapeClickPending() const {
  eng::Engine* e = eng::Engine::Instance();
  // A nonzero id may belong to a task that has already finished, so the scheduler is asked as
  // well.
  return escapeClickTask_ && e && e->scheduler().IsRunning(escapeClickTask_);
}

void CtrUI::EscapeClick() { ClickCount = 0; }

eng::Task CtrUI::EscapeClickLater() {
  co_await eng::Delay(kEscapeResetTime);
  EscapeClick();
}

// ---- tap to play, continue ----------------------------------------------------------------

void CtrUI::Open_ScreenTapToPlay() {
  Show(ScreenTapToPlay, true);
  // The board is told along with the overlay, so the two change state together.
  if (BaseGameController* board = BaseGameController::Current()) board->SetTapToPlay(true);
}

void CtrUI::Close_ScreenTapToPlay() {
  Show(ScreenTapToPlay, false);
  if (BaseGameController* board = BaseGameController::Current()) board->SetTapToPlay(false);
}

void CtrUI::GameContinue_LastChanceComplete() { LastChanceComplete.Invoke(); }

void CtrUI::Click_Continue() {
  PlayEffect(SoundList::items_dice_03);
  if (BaseGameController* board = BaseGameController::Current()) board->ContinueGame();
}

void CtrUI::Click_ScreenBlocker_Tutorial() {
  if (BaseGameController* board = BaseGameController::Current()) board->Click_ScreenBlocker_Tutorial();
}

void CtrUI::Click_Pause() {
  PlayEffect(SoundList::items_dice_03);
  HudOverlay::ShowTemplatePopup("popup_gamePause");
}

void CtrUI::ClosePopupBooster_1() { Show(popupBooster_1, false); }
void CtrUI::ClosePopupBooster_2() { Show(popupBooster_2, false); }
void CtrUI::ClosePopupBooster_3() { Show(popupBooster_3, false); }
void CtrUI::ResetPopup_Game_Complete() { Show(Popup_Game_Complete, false); }

// ---- comments, floating score, banners ----------------------------------------------------

void CtrUI::ShowScoreComment(int stars) {
  (void)stars;
  // The star count has no say in the choice: CommentRoutine draws the art at random from the score
  // list.
  StartCoroutine(CommentRoutine(imageScoreCommemt, &spriteScoreComment, kScoreCommentTime));
}

void CtrUI::ShowComboComment() {
  StartCoroutine(CommentRoutine(imageComboCommemt, &spriteComboComment, kComboCommentTime));
}

// The list is held by pointer across the first wait, so it must outlive that wait; the callers
// pass the component's own lists.
eng::Task CtrUI::CommentRoutine(eng::Ref<eng::Image> image, const FeedbackArtList* sprites, float showTime) {
  co_await eng::Delay(kCommentDelay);
  // Without art there is nothing to show (and nothing to index).
  if (!image || sprites->empty()) co_return;
  const int index = eng::Random::Range(0, static_cast<int>(sprites->size()));
  (*sprites)[static_cast<size_t>(index)].ApplyTo(image.get());
  image->gameObject()->SetActive(true);
  if (auto* pop = image->GetComponent<CommentPop>()) pop->Play(showTime);
  co_await eng::Delay(showTime);
  // The image can be destroyed during the wait, so the handle is tested again before use.
  if (!image) co_return;
  if (auto* pop = image->GetComponent<CommentPop>()) pop->Rest();
  image->gameObject()->SetActive(false);
}

void CtrUI::ShowAddScore(eng::RectTransform* rect, int amount) {
  // Without a rect the number becomes a child of the HUD's own transform.
  eng::Transform* parent = rect ? static_cast<eng::Transform*>(rect) : transform();
  FloatingNumber* number = FloatingNumber::Spawn(numberTemplate, parent, {0, 0, -910}, amount);
  if (number) number->AnchorTo(rect, {0, 0});
}

void CtrUI::LuckyBonus() {
  // A repeat within kBonusLatchTime is dropped whole: no banner, and no addition to
  // countLuckyBonus.
  if (isLucky) return;
  isLucky = true;
  if (_ComboEffectText) _ComboEffectText->Lucky();
  RunTask(ClearLatchLater(&isLucky));
  if (PlayManager* pm = PlayManager::Instance()) ++pm->countLuckyBonus;
}

// Each caller passes its own latch, so a running double bonus does not hold back a triple one. The
// banner itself follows getStars, not the latch.
void CtrUI::StarBonus(bool& latch, int getStars) {
  if (latch) return;
  latch = true;
  if (_ComboEffectText) _ComboEffectText->GetStar(getStars);
  RunTask(ClearLatchLater(&latch));
}

void CtrUI::GetStarBonus_Double(int getStars) { StarBonus(isGetStar_Double, getStars); }
void CtrUI::GetStarBonus_Triple(int getStars) { StarBonus(isGetStar_Triple, getStars); }
void CtrUI::GetStarBonus_Quadra(int getStars) { StarBonus(isGetStar_Quadra, getStars); }
void CtrUI::GetStarBonus_Penta(int getStars) { StarBonus(isGetStar_Penta, getStars); }
void CtrUI::GetStarBonus_Hexa(int getStars) { StarBonus(isGetStar_Hexa, getStars); }

// The latch is written after the wait, so the pointer must lead to something that lives that long,
// such as a field; a local variable of the caller would be gone.
eng::Task CtrUI::ClearLatchLater(bool* latch) {
  co_await eng::Delay(kBonusLatchTime);
  *latch = false;
}

// ---- saved game ------------------------------------------------------------------------

void CtrUI::MarkSavedGameOver() { PopupGameContinue::MarkCurrentGameOver(); }

void CtrUI::SaveCurrentGame() {
  UserProgress& progress = UserProgress::Current();
  const std::string id = progress.CurrentGameId();
  // A game state is stored only if the current id has one, but the progress is saved either way.
  if (progress.GetGameState<GameState>(id)) progress.SaveGameState(id);
  progress.Save();
}

// The scene name is taken by value so that the coroutine owns a copy; a reference to the caller's
// string could dangle once the wait begins.
eng::Task CtrUI::LoadSceneLater(std::string scene, float delay) {
  co_await eng::Delay(delay);
  LoadScene(scene);
}

// ---- restart and home ------------------------------------------------------------------

void CtrUI::OnClick_Popup_Restart_SettingPopup() {
  HudOverlay::ShowPopup("restart_popup");
  // This only opens the question and tells the board it is covered; the restart itself is
  // OnClick_Restart_SettingPopup.
  if (BaseGameController* board = BaseGameController::Current()) board->SetPopupCovered(true);
}

void CtrUI::OnClick_Restart_SettingPopup() {
  // The mark has to come before the load, or the play scene could pick the old game up again.
  MarkSavedGameOver();
  LoadScene(Data::scene_play);
}

void CtrUI::OnClick_Restart_DailyChallenge_AfterTutorial() { OnClick_Restart_SettingPopup(); }

void CtrUI::OnClick_Restart_PopupGameContinue() {
  // The blocker stays up for the quarter second until the scene loads.
  Show(ScreenBlocker, true);
  MarkSavedGameOver();
  RunTask(LoadSceneLater(Data::scene_play, 0.25f));
}

void CtrUI::OnClick_Home_PopupGameContinue() {
  Show(ScreenBlocker, true);
  // The board learns that the player is leaving before its game is marked over.
  if (BaseGameController* board = BaseGameController::Current()) board->SetGoingHome(true);
  MarkSavedGameOver();
  RunTask(LoadSceneLater(Data::scene_home, 0.25f));
}

void CtrUI::Click_Home() {
  PlayEffect(SoundList::items_dice_03);
  LoadScene(Data::scene_home);
}

void CtrUI::Click_Home_Tutorial() {
  PlayEffect(SoundList::items_dice_03);
  GameManager* gm = GM();
  // The first-game event is logged before the load, and only while no play has been counted.
  if (gm && GameData::CountPlay() == 0) gm->LogEvent_FirebaseAnalytics_first_game_play();
  LoadScene(Data::scene_play);
  if (gm) gm->Event_GameAnalytics_Tutorial_Button_Ok();
}

void CtrUI::Click_Home_Tutorial_Replay() {
  if (GameManager* gm = GM()) gm->Event_GameAnalytics_Tutorial_Button_Replay();
}

void CtrUI::KeepGameForHome(bool saveNow) {
  if (BaseGameController* board = BaseGameController::Current()) {
    board->SetGoingHome(true);
    // The board gets its call before SaveCurrentGame, so whatever it puts into the progress is
    // written along with it.
    board->Pause_GoHome_Save_Temp_GetStars_Multiple();
  }
  if (saveNow) SaveCurrentGame();
}

void CtrUI::LoadScene_Home_Scene() {
  // Nothing in these methods clears the flag again, so a second tap can't start a second
  // HomeSequence.
  if (clickbtton) return;
  clickbtton = true;
  Show(ScreenBlocker, true);
  PlayEffect(SoundList::items_dice_02);
  KeepGameForHome(false);  // the sequence saves the board when it leaves
  RunTask(HomeSequence());
}

void CtrUI::Goto_Home_Scene_DailyChallenge() {
  if (BaseGameController* board = BaseGameController::Current()) board->SetGoingHome(true);
  PlayEffect(SoundList::items_dice_02);
  RunTask(HomeSequence());
}

// The game is kept: saved as it stands, not marked over, so Classic resumes it.
eng::Task CtrUI::HomeSequence() {
  co_await eng::Delay(0.01f);
  // A visible coin bar gets the next quarter second to leave, and the scene changes about 0.26 s
  // after the start.
  if (HudOverlay::CoinBarShown()) HudOverlay::HideCoinBarDelay();
  co_await eng::Delay(0.25f);
  SaveCurrentGame();
  LoadScene(Data::scene_home);
}

// Differs from HomeSequence in its timing: no short wait at the start, and 0.1 s between the save
// and the load, 0.35 s in all.
eng::Task CtrUI::_UpdateLoadScene_Home() {
  if (HudOverlay::CoinBarShown()) HudOverlay::HideCoinBarDelay();
  co_await eng::Delay(0.25f);
  SaveCurrentGame();
  co_await eng::Delay(0.1f);
  LoadScene(Data::scene_home);
}

void CtrUI::OnClick_Start_AfterTutorial() {
  // One tap is enough: the flag stays set, so further taps can't queue another load.
  if (isClick) return;
  isClick = true;
  RunTask(StartAfterTutorialSequence());
}

eng::Task CtrUI::StartAfterTutorialSequence() {
  co_await eng::Delay(0.01f);
  // The game is marked over while the old mode is still set; the mode changes only after the next
  // wait.
  MarkSavedGameOver();
  co_await eng::Delay(0.5f);
  if (GameManager* gm = GM()) {
    // This must be set before the load, because OnEnable in the new scene copies the mode from
    // here.
    gm->game_mode = 0;
    gm->Set_AB_Test_CooldownTimes_Ads(0);
    gm->game_mode_size = 1;
  }
  LoadScene(Data::scene_play);
}

void CtrUI::OnClick_Restart_SettingPopup_Ads() {
  // With no video ready the tap does nothing at all, not even the haptic.
  if (!platform::RewardedAds::IsRewardedVideoAvailable()) return;
  GameManager* gm = GM();
  std::string placement, completion;
  switch (gameMode) {
    case 0: placement = "RV_game_classic_levelrestart", completion = "RV_game_classic_levelcomplete"; break;
    case 1: placement = "RV_game_dailychallenge_levelrestart", completion = "RV_game_dailychallenge_levelcomplete"; break;
    case 2: placement = "RV_game_journey_levelrestart", completion = "RV_game_journey_levelcomplete"; break;
    // Other modes leave the placement empty, so no video is asked for and only the haptic plays.
    default: break;
  }
  if (gm && !placement.empty()) {
    GameManager::RewardedVideo video;
    video.placement = placement;
    video.completionPlacement = completion;
    video.reportNotReady = false;
    // The callback captures nothing and looks the manager up again, so it does not depend on this
    // HUD still being there when the reward comes.
    video.grant = [] {
      if (GameManager* g = GameManager::Instance()) g->LogEvent_FirebaseAnalytics_EventContinueGame_Ads();
      MarkSavedGameOver();
      LoadScene(Data::scene_play);
    };
    gm->ShowRewardedVideo(std::move(video));
  }
  Haptic();
}

// ---- free coins ------------------------------------------------------------------------

void CtrUI::_Check_Button_Reward_Ad_Coins() {
  GameManager* gm = GM();
  // This runs every frame outside mode 3. The first switch must be on and the second still off;
  // the second is set below, so the offer is opened once and not in every frame that has a video
  // ready.
  if (!gm || !gm->switch_Reward_Ads_Reward_Ad_Coins || gm->switch_Show_Reward_Ad_Coins) return;
  if (!platform::RewardedAds::IsRewardedVideoAvailable()) return;
  gm->switch_Show_Reward_Ad_Coins = true;
  _Show_Button_Reward_Ad_Coins();
}

void CtrUI::_Show_Button_Reward_Ad_Coins() {
  Show(Button_Reward_Ad_Coins, true);
  if (txt_Reward_Ad_Coins) txt_Reward_Ad_Coins->text = eng::Format::N0(value_Reward_Ad_Coins);
  // Each offer gets the full countdown, whatever was left of the last one.
  if (timer_Reward_Ad_Coins) timer_Reward_Ad_Coins->Restart();
}

void CtrUI::_Hide_Button_Reward_Ad_Coins() {
  Show(Button_Reward_Ad_Coins, false);
  if (GameManager* gm = GM()) {
    // Turning an offer down or letting it lapse adds to the cooldown. With both switches off,
    // _Check_Button_Reward_Ad_Coins stays idle until the first is turned on again.
    gm->cooldownTimes_Ads_Reward_Ad_Coins += kRewardAdCoinsPushBack;
    gm->switch_Reward_Ads_Reward_Ad_Coins = false;
    gm->switch_Show_Reward_Ad_Coins = false;
  }
}

void CtrUI::_OnClick_Reward_Ad_Coins() {
  if (!platform::RewardedAds::IsRewardedVideoAvailable()) return;
  GameManager* gm = GM();
  const std::string placement = RewardAdCoinsPlacement(gameMode);
  if (gm && !placement.empty()) {
    ADplacement_Reward_Ad_Coins = placement;
    GameManager::RewardedVideo video;
    video.placement = placement;
    video.reportNotReady = false;
    video.reportEarned = false;  // this reward leaves the ad timer running
    // The video can outlast the scene, so the callback holds a handle and tests it instead of
    // using this directly.
    eng::Ref<CtrUI> self(this);
    video.finished = [self](bool watched) {
      // A video that was not watched to the end gives no coins and leaves the button as it is.
      if (!watched || !self) return;
      CtrUI* ui = self.get();
      const int amount = ui->value_Reward_Ad_Coins;
      HudOverlay::ShowCoinBar();
      eng::Vector3 from;
      if (ui->Button_Reward_Ad_Coins) from = ui->Button_Reward_Ad_Coins->transform()->position();
      RewardsServices::Current().GetItemCoins_Game(amount, from);
      ui->UpdateGetCoins(amount);
      static const char* kItemIds[] = {"RewardAdCoinsClassic", "RewardAdCoinsChallenge", "RewardAdCoinsJourney"};
      // The range test keeps the index inside the three names above.
      if (ui->gameMode >= 0 && ui->gameMode <= 2)
        if (GameManager* g = GameManager::Instance())
          g->Event_GameAnalytics_Coins_Earned(static_cast<float>(amount), "RewardVideo", kItemIds[ui->gameMode]);
      // Only the button is hidden. The callback leaves switch_Show_Reward_Ad_Coins alone and adds
      // nothing to the cooldown, unlike _Hide_Button_Reward_Ad_Coins.
      Show(ui->Button_Reward_Ad_Coins, false);
    };
    gm->ShowRewardedVideo(std::move(video));
  }
  Haptic();
}

// ---- coins -------------------------------------------------------------------------------

void CtrUI::UpdateGetCoins(int amount) {
  // Zero and negative amounts are refused, so this can't take coins away.
  if (amount <= 0) return;
  // Booked at once, so leaving the scene within the second never loses it; the bar shows it
  // when the collect flight has had its time.
  UserProgress& progress = UserProgress::Current();
  // The saturating sum stops at the type's limit, where a plain one could overflow.
  progress.SetCoins(eng::SatAdd(progress.Coins(), amount));
  ShowCoinGrant();
}

// Brings up the bar only; the coins must have been booked by the caller, as UpdateGetCoins does.
void CtrUI::ShowCoinGrant() { RunTask(CoinGrantLater()); }

eng::Task CtrUI::CoinGrantLater() {
  co_await eng::Delay(kCoinGrantDelay);
  co_await eng::Delay(0.1f);
  if (HudOverlay::HasOverlay()) HudOverlay::ShowCoinBar();
}

void CtrUI::ClosePopup_Game_Complete(int amount) {
  if (amount <= 0) return;
  PlayManager* pm = PlayManager::Instance();
  // Without a PlayManager the scene counts as None, so neither service is called, though the bar
  // still comes up a second later.
  const SceneType scene = pm ? pm->sceneType : SceneType::None;
  if (scene == SceneType::Play)
    RewardsServices::Current().GetItemCoins_Game(amount, RewardsServices::Origin());
  else if (scene == SceneType::Home)
    RewardsServices::Current().GetCoin(amount, RewardsServices::Origin());
  RunTask(CoinBarLater(1.f));
}

eng::Task CtrUI::CoinBarLater(float delay) {
  co_await eng::Delay(delay);
  // The overlay may have gone during the wait, so it is checked here and not at the start.
  if (HudOverlay::HasOverlay()) HudOverlay::ShowCoinBar();
}

// ---- leaderboard -------------------------------------------------------------------------

void CtrUI::ShowLeaderBoard_High_Scores() {
  // A signed-in player sees the leaderboards at once, and the automatic login is noted in the
  // preferences. Otherwise only the sign-in starts, and LoginComplete takes over with its result.
  if (platform::GameServices::IsSignedIn()) {
    platform::GameServices::ShowLeaderboardsUI();
    eng::PlayerPrefs::SetInt("GPGS_auto_login", 1);
    eng::PlayerPrefs::Save();
  } else {
    // The answer may come after the scene has closed, hence the handle.
    eng::Ref<CtrUI> self(this);
    platform::GameServices::SignIn([self](bool success) {
      if (self) self->LoginComplete(success);
    });
  }
  GameManager* gm = GM();
  if (gm) gm->Check_MyRank_Leaderboard_High_Scores();
  // Shows the rank GameManager holds at this moment, or "-" without one.
  if (textRank) textRank->text = RankText(gm ? gm->myRank_High_Scores : 0);
}

// ---- kept for the class's surface --------------------------------------------------------

void CtrUI::AddScore(int n) {
  if (PlayManager* pm = PlayManager::Instance()) pm->score += n;
}

void CtrUI::SubmitComplete(bool success) {
  if (!success) eng::Debug::LogError("Score failed to submit: ");
}

// Waits frame by frame until something else clears isScoreAnim; the coroutine sets the flag but
// never ends itself.
eng::Task CtrUI::ScoreAnimCo(int n) {
  (void)n;
  isScoreAnim = true;
  while (isScoreAnim) co_await eng::NextFrame();
}

// ---- the HUD's own goal counters ---------------------------------------------------------

void CtrUI::Update_Goal_DailyChallenge(int count, int goal) {
  Show(Goal_Latch, true);
  // A count of 3 with a goal of 10 reads "3/10".
  if (txtGoal_Latch) txtGoal_Latch->text = Counter(count, goal);
}

void CtrUI::Update_Goal_NewClassic(int stageExp, int maxStageExp) {
  Show(Goal_Star, true);
  if (txtGoal_Star) txtGoal_Star->text = Counter(stageExp, maxStageExp);
}

void CtrUI::Update_Goal_Tutorial(int countStars, int goalStars) {
  Show(Goal_Star, true);
  if (txtGoal_Star) txtGoal_Star->text = Counter(countStars, goalStars);
}

void CtrUI::Update_Goal_Journey(int64_t stageScore, int goalScore, int countStones, int goalStones, int countStars,
                                int goalStars, const std::array<int, 7>& countBlocks,
                                const std::array<int, 7>& goalBlocks) {
  (void)stageScore;
  if (gameMode != 2) return;
  if (txtGoal_Score) txtGoal_Score->text = std::to_string(goalScore);
  GameManager* gm = GM();
  // The goal kind decides which counter shows: 0 the stones, 1 and 3 the stars, 4 and 5 the
  // blocks. Kind 2 shows none of them; its score text is written above and its bar is moved by the
  // Goal_Score methods. Without a GameManager the kind is taken as 0.
  const int goal = gm ? gm->goal_Journery : 0;
  if (goal == 0) {
    Show(Goal_Stone, true);
    if (txtGoal_Stone) txtGoal_Stone->text = Counter(countStones, goalStones);
  } else if (goal == 1 || goal == 3) {
    Show(Goal_Star, true);
    if (txtGoal_Star) txtGoal_Star->text = Counter(countStars, goalStars);
  } else if (goal == 4 || goal == 5) {
    Show(Goal_Block, true);
    for (size_t i = 0; i < 7; ++i) {
      // A block type with no goal loses its counter, so goals of 5, 0, 8 and then zeros show just
      // the first and third.
      if (goalBlocks[i] < 1) {
        Show(Goal_Block_Sub[i], false);
        continue;
      }
      Show(Goal_Block_Sub[i], true);
      if (txtGoal_Block_Sub[i]) txtGoal_Block_Sub[i]->text = Counter(countBlocks[i], goalBlocks[i]);
      if (imageGoal_Block_Sub_Checker[i]) imageGoal_Block_Sub_Checker[i]->SetEnabled(false);
    }
  }
}

void CtrUI::ProgressBar_Gauge_HorizontalBar(float barValue, int stageExp, int maxStageExp) {
  if (gameMode != 0) return;
  if (ProgressBar* bar = BarOf(Gauge_HorizontalBar)) bar->SetValue(barValue, stageExp, maxStageExp);
}

void CtrUI::ProgressBar_Gauge_HorizontalBar_Delay(float barValue, float delay, int stageExp, int maxStageExp) {
  // There is no mode test here because BarLater ends in ProgressBar_Gauge_HorizontalBar, which
  // makes it.
  RunTask(BarLater(delay, false, barValue, stageExp, maxStageExp, false));
}

void CtrUI::ProgressBar_Gauge_HorizontalBar_SetText(float delay, int stageExp, int maxStageExp) {
  if (gameMode != 0) return;
  // The 0 is a filler: with the last argument true, BarLater writes the text and leaves the bar's
  // value alone.
  RunTask(BarLater(delay, false, 0, stageExp, maxStageExp, true));
}

void CtrUI::ProgressBar_Goal_Score_Gauge_HorizontalBar(float barValue, int stageScore, int goalScore) {
  if (gameMode != 2) return;
  if (ProgressBar* bar = BarOf(Goal_Score_Gauge_HorizontalBar)) bar->SetValue(barValue, stageScore, goalScore);
}

void CtrUI::ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(float delay, int stageScore, int goalScore) {
  GameManager* gm = GM();
  // Only kinds 0 and 2 move the score bar with a delay.
  if (gameMode != 2 || !gm || (gm->goal_Journery != 0 && gm->goal_Journery != 2)) return;
  // A score of 250 towards 1000 gives 0.25; a goal of 0 gives an empty bar instead of a division
  // by zero.
  const float value = goalScore > 0 ? static_cast<float>(stageScore) / static_cast<float>(goalScore) : 0.f;
  RunTask(BarLater(delay, true, value, stageScore, goalScore, false));
}

void CtrUI::ProgressBar_Goal_Score_Gauge_HorizontalBar_SetText(float delay, int stageExp, int maxStageExp,
                                                              int stageScore, int goalScore) {
  (void)stageExp, (void)stageScore, (void)goalScore;
  GameManager* gm = GM();
  if (gameMode != 2 || !gm || gm->goal_Journery != 2) return;
  // The 0 and the -1 are fillers too, since this path reads the stage experience from
  // UserProgress.
  RunTask(BarLater(delay, true, 0, -1, maxStageExp, true));
}

// One delayed bar step. A journey text shows the record's stage experience (current < 0).
eng::Task CtrUI::BarLater(float delay, bool journey, float barValue, int current, int max, bool textOnly) {
  co_await eng::Delay(delay);
  // Two flags make four cases: the text or the value, of the classic or the journey bar. The text
  // cases write to the bar directly, while the value cases go back through the immediate methods
  // and so through their mode tests.
  if (!journey && textOnly) {
    GameManager* gm = GM();
    // The mode is read from GameManager after the wait, so a text that comes due in another mode
    // is dropped.
    if (gm && gm->game_mode == 0)
      if (ProgressBar* bar = BarOf(Gauge_HorizontalBar)) bar->SetText(current, max);
  } else if (journey && textOnly) {
    // The experience is also read only now, so the text shows its value after the delay, not at
    // the time of the call.
    if (ProgressBar* bar = BarOf(Goal_Score_Gauge_HorizontalBar))
      bar->SetText(UserProgress::Current().Stage_Exp(), max);
  } else if (journey) {
    ProgressBar_Goal_Score_Gauge_HorizontalBar(barValue, current, max);
  } else {
    ProgressBar_Gauge_HorizontalBar(barValue, current, max);
  }
  co_await eng::Delay(0.01f);
}
