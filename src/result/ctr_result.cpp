/*
 * Books a finished game, plays its result as a timed show and pays the star bonus once. Awake
 * copies the game's figures and stores them together with the open claim; Start reports the game,
 * ends a trial theme and launches ShowSequence. The bonus has two routes, the plain claim and the
 * video whose answer returns through CompleteMethod, and both meet in PayBonus. isShow holds off
 * the Escape key while the screen is still building up, gotBonusCoins and switch_coinObject_Ads
 * guard the payment, and left_ lets one scene change through.
 */
#include "result/ctr_result.h"

#include <algorithm>
#include <cmath>

#include "board/theme_controller.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/pending_claim.h"
#include "core/play_manager.h"
#include "core/services_store.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/canvas.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "platform/game_services.h"
#include "platform/haptics.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_ui.h"
#include "play/game_complete_rules.h"
#include "play/hud_overlay.h"
#include "result/result_rules.h"
#include "ui/popup_manager.h"

namespace {

// Filled by the first instance() call that finds the screen and emptied by that screen's
// OnDestroy.
eng::Ref<CtrResult> cached;

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

void ScaleNow(eng::Object* target, float s) {
  // The cast gives null for a null target or another kind of object, so both are skipped.
  if (auto* go = dynamic_cast<eng::GameObject*>(target)) go->transform()->SetLocalScale({s, s, 1});
}

// The two GO overloads turn object and component references alike into plain object pointers, so
// that buttons and groups can share one list. An empty reference becomes null, which the helpers
// here accept.
eng::GameObject* GO(const eng::Ref<eng::GameObject>& go) { return go.get(); }
template <class T>
eng::GameObject* GO(const eng::Ref<T>& c) {
  return c ? c->gameObject() : nullptr;
}

void ScaleTo(eng::GameObject* go, float s, float duration, eng::Ease ease) {
  if (!go) return;
  // A tween still running on this transform would write the scale too, so it is stopped before the
  // new one starts.
  eng::Tweens::Kill(go->transform());
  eng::DOScale(go->transform(), s, duration).SetEase(ease);
}

void PopIn(eng::GameObject* go, float duration, eng::Ease ease) {
  if (!go) return;
  // Switched on before the tween. The scale grows from whatever it is now, which is 0 for the
  // objects Awake has shrunk.
  go->SetActive(true);
  ScaleTo(go, 1, duration, ease);
}

void SetShown(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

std::string Num(long long v) { return eng::Format::N0(v); }

void PlaySound(const std::string& clip) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(clip);
}

}  // namespace

CtrResult* CtrResult::instance() {
  if (!cached) cached = eng::Object::FindObjectOfType<CtrResult>();
  return cached.get();
}

std::string CtrResult::AddOrdinal(int n) { return eng::Format::Ordinal(n); }

// ---- set-up -----------------------------------------------------------------------------

void CtrResult::Awake() {
  CtrBase::Awake();
  GameManager* gm = GameManager::Instance();
  PlayManager* pm = PlayManager::Instance();
  gameMode = gm ? gm->game_mode : 0;
  if (pm) ++pm->countPlay;
  const int gameStars = pm ? pm->stars : 0;
  // Read before this game's score is booked, so that the show can compare the two.
  bestScore = GameData::BestScore();
  score = pm ? pm->score : 0;
  stars = gameStars;
  // One coin per star. This is set before the booking runs, because the lambda reads bonusCoins
  // when it opens the claim.
  bonusCoins = stars;
  switch_coinObject_Ads = 0;
  gotBonusCoins = false;
  // The finished game's booking and its bonus claim are one commit: a stop between them would
  // keep the game and lose its bonus.
  auto book = [&] {
    UserProgress::Current().SetGamePhase(0);
    // A game shown here is over, however the player came: its board is never resumed on the
    // stage this screen resets, nor its stars paid out twice.
    CtrUI::MarkSavedGameOver();
    if (gameStars > 0) {
      pm->countAllStars += gameStars;
      eng::PlayerPrefs::SetInt("total_stars", eng::PlayerPrefs::GetInt("total_stars", 0) + gameStars);
    }
    GameData::SaveData();
    GameData::SetSave_Score(score);
    GameData::SetSave_Stars(stars);
    // the bonus is the player's from here on: a game that stops before the claim pays it at the
    // next start
    if (bonusCoins > 0) PendingClaim::Open({PendingClaim::kResult, bonusCoins, stars});
  };
  if (gm)
    gm->WriteTogether("the finished game", book);
  else
    book();

  // Zero scale hides these while they stay active; PopIn later grows them to 1, each at its turn
  // in the show.
  for (eng::GameObject* go : {GO(objRibon), GO(buttonHome), GO(buttonRestart), GO(starObject), GO(StageLevelObject),
                              GO(coinObject), GO(buttonClaim), GO(buttonClaim_Ads)})
    ScaleNow(go, 0);
  if (levelupText) levelupText->color.a = 0;

  // The bar works in fractions, so experience is divided by the full amount: 30 of 100 gives 0.3.
  if (slideExpBar) slideExpBar->SetValueWithoutNotify(GameData::PlayerExp() / GameData::PlayerMaxExp());
  if (textLv) textLv->text = std::to_string(GameData::PlayerLevel());

  // Kept in a field because ShowSequence sets the stored stage level to 0 at its end, while the
  // screen and the reports still need the finished one.
  stageLevel = UserProgress::Current().Stage_Level();
  bestStageLevel = GameData::BestStageLevel();

  if (textStars) textStars->text = std::to_string(stars);
  if (textStageLevel) textStageLevel->text = "Lv. " + std::to_string(stageLevel);
  if (textBestScore) textBestScore->text = Num(bestScore);
  if (textBestLevel) textBestLevel->text = "Lv. " + Num(bestStageLevel);
}

void CtrResult::Start() {
  GameManager* gm = GameManager::Instance();
  PlayManager* pm = PlayManager::Instance();
  if (gm) gm->switchHomeSceneForLeaderboard = false;
  if (pm && pm->commonUI) pm->SceneCheck();
  gameObject()->SetActive(true);

  // Modes 0 to 2 take their ratio from the rules, which give 3; another mode keeps the field's own
  // value, 2 by default.
  if (gameMode >= 0 && gameMode <= 2) BonusCoin_Ads_Ratio = ResultRules::BonusMultiplier(gameMode);
  if (gameMode == 1) SetShown(GO(Object_Normal), false);
  if (gameMode == 2) SetShown(GO(Object_Normal), true);
  if (gameMode >= 0 && gameMode <= 2) SetShown(GO(Leaderboard_Normal), false);

  if (gm) {
    gm->playtime_end = static_cast<int>(eng::Time::time());
    // Adds whole seconds to a running total, so a game played in several sittings keeps its
    // earlier time.
    gm->playtime += gm->playtime_end - gm->playtime_begin;
    const int countPlay = GameData::CountPlay();
    gm->Record_GameAnalytics_level_play(ResultRules::LevelType(gameMode), countPlay, gm->playtime,
                                        "gameover_blockfull", stageLevel, score, gm->continue_no);
    gm->LogEvent_FirebaseAnalytics_Event_level_play(countPlay);
    // CountPlay already holds this game.
    if (countPlay == 1) gm->LogEvent_FirebaseAnalytics_Event_level_play_1st(stageLevel);
    if (countPlay == 2) gm->LogEvent_FirebaseAnalytics_Event_level_play_2nd(stageLevel);
  }

  if (textBonusCoin) textBonusCoin->text = Num(bonusCoins);
  if (textBonusCoin_Claim) textBonusCoin_Claim->text = Num(bonusCoins);
  if (textBonusCoin_Ads_Ratio) textBonusCoin_Ads_Ratio->text = "x" + std::to_string(BonusCoin_Ads_Ratio);
  if (textBonusCoin_Claim_Ads)
    textBonusCoin_Claim_Ads->text = Num(static_cast<long long>(BonusCoin_Ads_Ratio) * bonusCoins);

  // A trial theme ends with its game; so does a theme the player does not own.
  if (gm) {
    const int theme = gm->skin_theme;
    bool backToDefault = false;
    const std::string trialKey = "try_skin" + std::to_string(theme);
    // The flag is cleared as it is read, so a trial lasts for one finished game.
    if (eng::PlayerPrefs::GetInt(trialKey, 0) == 1) {
      eng::PlayerPrefs::SetInt(trialKey, 0);
      backToDefault = true;
    }
    // Ownership is read where the store writes it; theme 0 is everyone's.
    if (theme != 0 && !StoreServices::IsThemeOwned(theme))
      backToDefault = true;
    if (backToDefault) {
      // The choice lives in three places, the manager, the theme controller and the preferences,
      // and all three go back to 0 together; otherwise the old theme could return from the one
      // left behind.
      gm->skin_theme = 0;
      ThemeController::Instance().SetCurrentTheme(0);
      eng::PlayerPrefs::SetInt("skin_selected", 0);
      eng::PlayerPrefs::Save();
    }
    if (!platform::GameServices::IsSignedIn()) gm->LogIn_GameService();
  }
  // Comes last because the show reads the ratio set above and writes over the texts.
  StartCoroutine(ShowSequence());
}

void CtrResult::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  // Escape closes an open popup first and does nothing more on that press. With no popup it goes
  // home, but not while isShow is set, so the key cannot cut the show short.
  if (Kvo::CloseNewestPopupOfScene()) return;
  if (!isShow) Click_Home();
}

void CtrResult::OnDestroy() {
  // Clears the cache only if it points at this screen, so a late destroy cannot drop a newer one.
  if (cached.get() == this) cached.reset();
}

// ---- the show ---------------------------------------------------------------------------

eng::Task CtrResult::CountTo(eng::Text* text, int from, int to, std::string prefix) {
  // The coroutine and its tween outlive this call, so they hold a reference and test it before
  // each write; a text destroyed during the count is simply left alone.
  eng::Ref<eng::Text> t(text);
  eng::Tween::To(this, [from] { return static_cast<float>(from); }, [t, prefix](float v) {
    if (t) t->text = prefix + Num(static_cast<long long>(v));
  }, static_cast<float>(to), 0.5f).SetEase(eng::Ease::Linear);
  co_await eng::Delay(0.5f);
  // The tween counts in float, which is exact for whole numbers only up to 16,777,216; a score of
  // 16,777,217 would end one short. This last write uses the integer.
  if (t) t->text = prefix + Num(to);
}

eng::Task CtrResult::ShowSequence() {
  // Stays set until the last line of the show and keeps Escape from leaving before the bonus is on
  // offer.
  isShow = true;
  {
    auto count = CountTo(textScore.get(), 0, score, "");
    co_await count;
  }
  if (GameManager* gm = GameManager::Instance()) gm->CheckUnlockDailyChallengeMenu();

  // bestScore is overwritten halfway through the ribbon part, so the old value is kept for the
  // test that decides on saving. With a best of 500, a score of 500 brings the ribbon but stores
  // nothing, while 620 brings the ribbon and is stored.
  const int bestScoreAtStart = bestScore;
  const int bestStars = GameData::BestStars();
  if (ResultRules::IsRecord(score, bestScore, stageLevel, bestStageLevel, stars, bestStars)) {
    PopIn(GO(objRibon), 0.35f, eng::Ease::OutBack);
    co_await eng::Delay(0.2f);
    const bool scoreRecord = ResultRules::ScoreRecord(score, bestScore);
    const bool levelRecord = ResultRules::StageRecord(stageLevel, bestStageLevel);
    eng::Ref<eng::Text> bestText(textBestScore), levelText(textBestLevel);
    if (scoreRecord && bestText) {
      const int from = bestScore;
      eng::Tween::To(this, [from] { return static_cast<float>(from); }, [bestText](float v) {
        if (bestText) bestText->text = Num(static_cast<long long>(v));
      }, static_cast<float>(score), 0.5f).SetEase(eng::Ease::Linear);
    }
    if (levelRecord && levelText) {
      const int from = bestStageLevel;
      eng::Tween::To(this, [from] { return static_cast<float>(from); }, [levelText](float v) {
        if (levelText) levelText->text = "Lv. " + Num(static_cast<long long>(v));
      }, static_cast<float>(stageLevel), 0.5f).SetEase(eng::Ease::Linear);
    }
    // Both counts run side by side for 0.5 s. Once they are over, the fields take the new bests
    // and the texts are written again from the integers.
    co_await eng::Delay(0.5f);
    if (scoreRecord) bestScore = score;
    if (levelRecord) bestStageLevel = stageLevel;
    if (bestText) bestText->text = Num(bestScore);
    if (levelText) levelText->text = "Lv. " + Num(bestStageLevel);

    if (scoreRecord && score > bestScoreAtStart) {
      GameData::SetBestScore(score);
      // Signed-out players skip this, so finishing a record game does not raise a login from here.
      if (platform::GameServices::IsSignedIn()) Check_MyRank_Leaderboard_High_Scores();
    }
    if (levelRecord) GameData::SetBestStageLevel(stageLevel);
    if (ResultRules::StarsRecord(stars, bestStars)) GameData::SetBestStars(stars);
  }

  if (SoundManager* s = SoundManager::Instance()) s->StopEffectLoop();
  CheckMyRank();

  while (isExpAnimation) co_await eng::NextFrame();
  // Reached once ExpRoutine has lowered isExpAnimation, so the stars do not appear while the bar
  // is still filling.
  co_await eng::Delay(0.2f);

  PopIn(GO(starObject), 0.2f, eng::Ease::OutBack);
  co_await eng::Delay(0.2f);
  PopIn(GO(StageLevelObject), 0.2f, eng::Ease::OutBack);
  co_await eng::Delay(0.2f);
  // The video button is switched off before the coin group appears and comes back below only if
  // the offer holds and a video is ready.
  SetShown(GO(buttonClaim_Ads), false);
  PopIn(GO(coinObject), 0.2f, eng::Ease::OutBack);

  // Three endings: with no bonus there is nothing to claim, so home and replay appear at once;
  // with a bonus already claimed during the show the claim buttons shrink away; otherwise the
  // claims are offered and home and replay wait for the payment.
  if (bonusCoins <= 0) {
    co_await eng::Delay(0.2f);
    PopIn(GO(buttonHome), 0.25f, eng::Ease::OutCubic);
    co_await eng::Delay(0.1f);
    PopIn(GO(buttonRestart), 0.25f, eng::Ease::OutCubic);
  } else if (gotBonusCoins) {
    ScaleTo(GO(buttonClaim), 0, 0.2f, eng::Ease::OutCubic);
    ScaleTo(GO(buttonClaim_Ads), 0, 0.2f, eng::Ease::OutCubic);
  } else {
    co_await eng::Delay(0.2f);
    // The offer needs a multiplied bonus of at least 200: at x3, 67 stars make 201 and pass, 66
    // make 198 and do not.
    if (ResultRules::VideoClaimOffered(BonusCoin_Ads_Ratio, bonusCoins) &&
        platform::RewardedAds::IsRewardedVideoAvailable())
      PopIn(GO(buttonClaim_Ads), 0.2f, eng::Ease::OutBack);
    co_await eng::Delay(0.2f);
    // A claim made while the video was being offered has already hidden the buttons.
    if (!gotBonusCoins && switch_coinObject_Ads == 0) PopIn(GO(buttonClaim), 0.2f, eng::Ease::OutBack);
  }

  CheckMyRank();
  UserProgress& progress = UserProgress::Current();
  // The stored stage starts over for the next game; the screen goes on using its own copy in
  // stageLevel.
  progress.SetStage_Level(0);
  progress.SetStage_Exp(0);
  isShow = false;
}

eng::Task CtrResult::ShowButtomHomeRestart() {
  // Raised again after a claim, so that Escape waits until both buttons have been started.
  isShow = true;
  co_await eng::Delay(1.f);
  PopIn(GO(buttonHome), 0.25f, eng::Ease::OutCubic);
  co_await eng::Delay(0.1f);
  PopIn(GO(buttonRestart), 0.25f, eng::Ease::OutCubic);
  isShow = false;
}

// ---- the bonus ----------------------------------------------------------------------------

void CtrResult::PayBonus(int amount) {
  if (bonusCoins <= 0 || gotBonusCoins) return;
  // Set before any coin is booked, so a second claim, plain or by video, stops at the test above.
  gotBonusCoins = true;
  if (HudOverlay::HasOverlay()) HudOverlay::ShowCoinBar();
  // Booked and saved at once; no coin flight plays on this screen.
  UpdateGetCoins(amount);
  GameManager* gm = GameManager::Instance();
  if (gm && gameMode >= 0 && gameMode <= 2) {
    const int day = gm->date_DailyChallenge.Day();
    const int journey = eng::PlayerPrefs::GetInt(LevelCompleteRules::kLevelForYou, 0) + 1;
    gm->Event_GameAnalytics_Coins_Earned(static_cast<float>(amount), "GameComplete",
                                         LevelCompleteRules::ItemId(gameMode, stageLevel, day, journey));
  }
}

// Adds the coins by one of two ways. Settle gets both the amount to pay, which may be multiplied,
// and the plain bonus the claim was opened with; if it reports success the work is done. Otherwise
// the coins are added directly, and SatAdd holds the sum at the limit instead of letting it wrap.
void CtrResult::UpdateGetCoins(int amount) {
  if (amount <= 0) return;
  // paid and the open claim closed in one commit
  if (PendingClaim::Settle(amount, bonusCoins)) return;
  UserProgress& progress = UserProgress::Current();
  progress.SetCoins(eng::SatAdd(progress.Coins(), amount));
}

void CtrResult::Claim_bonusCoins() {
  // The buttons vanish at once instead of shrinking, so neither can be pressed again while home
  // and replay are on their way.
  for (eng::GameObject* b : {GO(buttonClaim), GO(buttonClaim_Ads)}) {
    ScaleNow(b, 0);
    SetShown(b, false);
  }
  SetShown(GO(Group_BonusCoins), false);
  PayBonus(bonusCoins);
  Haptic();
  StartCoroutine(ShowButtomHomeRestart());
}

void CtrResult::Click_ClaimRewardAds() {
  if (gotBonusCoins || switch_coinObject_Ads == 1) return;  // one video per claim
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  GameManager::RewardedVideo video;
  video.placement = ResultRules::kClaimPlacement;
  video.completionPlacement = ResultRules::ClaimCompletionPlacement(gameMode);
  // The earned event goes out only when the reward is really paid.
  video.reportEarned = false;
  // The answer may come after the screen has gone, so the callback holds a reference and does
  // nothing once it is empty.
  eng::Ref<CtrResult> self(this);
  video.finished = [self](bool watched) {
    if (self) self->CompleteMethod(watched);
  };
  // On a refusal switch_coinObject_Ads is still 0 and the buttons are untouched, so the player can
  // claim plainly or try again.
  if (!gm->ShowRewardedVideo(std::move(video))) return;  // a failed show is recorded
  // 1 means a video is under way: it blocks a second click, keeps ShowSequence from popping the
  // plain button, and is what CompleteMethod requires before it acts.
  switch_coinObject_Ads = 1;
  ScaleTo(GO(buttonClaim), 0, 0.2f, eng::Ease::OutCubic);
  ScaleTo(GO(buttonClaim_Ads), 0, 0.2f, eng::Ease::OutCubic);
}

void CtrResult::GetBonusCoins_Ads_Reward() {
  for (eng::GameObject* b : {GO(buttonClaim), GO(buttonClaim_Ads)}) {
    ScaleNow(b, 0);
    SetShown(b, false);
  }
  SetShown(GO(Group_BonusCoins), false);
  // Multiplied in 64 bits and capped at 2,000,000,000, which still fits an int; 100 stars at x3
  // pay 300.
  const long long paid = static_cast<long long>(bonusCoins) * BonusCoin_Ads_Ratio;
  PayBonus(static_cast<int>(std::min<long long>(paid, 2000000000LL)));
  StartCoroutine(ShowButtomHomeRestart());
}

// Takes the video's answer. A watched video pays the multiplied bonus, provided nothing was paid
// meanwhile. An unwatched one returns the screen to the offer, with the open claim untouched. An
// answer that comes when no video is under way is ignored.
void CtrResult::CompleteMethod(bool completed) {
  GameManager* gm = GameManager::Instance();
  if (completed && switch_coinObject_Ads == 1 && !gotBonusCoins) {
    GetBonusCoins_Ads_Reward();
    PopIn(GO(buttonHome), 0.25f, eng::Ease::OutCubic);
    PopIn(GO(buttonRestart), 0.25f, eng::Ease::OutCubic);
    // Stands in for the event that reportEarned = false turned off, and follows the payment.
    if (gm) gm->Record_GameAnalytics_ad_rewarded_earned(ResultRules::ClaimCompletionPlacement(gameMode));
  } else if (!completed && switch_coinObject_Ads == 1) {
    // Brings back the plain claim that the click had shrunk to 0. Lowering the switch afterwards
    // allows another video, whose button returns only if one is available now.
    PopIn(GO(buttonClaim), 0.2f, eng::Ease::OutBack);
    switch_coinObject_Ads = 0;
    if (ResultRules::VideoClaimOffered(BonusCoin_Ads_Ratio, bonusCoins) &&
        platform::RewardedAds::IsRewardedVideoAvailable())
      PopIn(GO(buttonClaim_Ads), 0.2f, eng::Ease::OutBack);
  }
}

// ---- leaving ------------------------------------------------------------------------------

void CtrResult::StopAnimations() {
  // Tweens are killed by the target they were started on: the counting texts run on this screen,
  // the pops on each transform, the level-up fade on its text and the experience bar on its
  // slider. Missing one would leave it running into the scene change.
  eng::Tweens::Kill(this);
  for (eng::GameObject* go : {GO(objRibon), GO(buttonClaim), GO(buttonClaim_Ads), GO(buttonHome), GO(buttonRestart),
                              GO(starObject), GO(StageLevelObject), GO(coinObject)})
    if (go) eng::Tweens::Kill(go->transform());
  if (levelupText) eng::Tweens::Kill(levelupText.get());
  if (slideExpBar) eng::Tweens::Kill(slideExpBar.get());
}

void CtrResult::LeaveTo(const std::string& scene) {
  // The first departure wins. The callers test left_ as well, so a second click neither plays its
  // sound nor stops the animations again.
  if (left_) return;
  left_ = true;
  Haptic();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(scene);
}

void CtrResult::RePlay() {
  if (left_) return;
  StopAnimations();
  // Has to be set before the scene loads. This is what sets replay apart from Click_Play, which
  // loads the same scene without touching the flag.
  if (PlayManager* pm = PlayManager::Instance()) pm->isSaveGameStart = true;
  LeaveTo(Data::scene_play);
}

void CtrResult::Click_Home() {
  if (left_) return;
  StopAnimations();
  PlaySound(SoundList::items_dice_03);
  LeaveTo(Data::scene_home);
}

void CtrResult::Click_Play() {
  if (left_) return;
  StopAnimations();
  PlaySound(SoundList::items_dice_03);
  LeaveTo(Data::scene_play);
}

// ---- rank and leaderboard -----------------------------------------------------------------

void CtrResult::CheckMyRank() {
  GameManager* gm = GameManager::Instance();
  // The HUD's rank text and this one read alike.
  if (textMyRank) textMyRank->text = CtrUI::RankText(gm ? gm->myRank_High_Scores : 0);
  if (textBestScore) textBestScore->text = Num(bestScore);
}

void CtrResult::Check_MyRank_Leaderboard_High_Scores() {
  // Starts from the rank last saved by RankLoaded, or 0 if none was, so there is a value to show
  // without asking the service.
  if (GameManager* gm = GameManager::Instance()) gm->myRank_High_Scores = eng::PlayerPrefs::GetInt("myRank_High_Scores", 0);
  // The flag becomes 1 once the player has opened the leaderboard while signed in; until then no
  // login is started from here.
  if (eng::PlayerPrefs::GetInt("GPGS_auto_login", 0) != 1) return;
  if (!platform::GameServices::IsSignedIn()) {
    if (GameManager* gm = GameManager::Instance()) gm->LogIn_GameService();
  } else {
    eng::PlayerPrefs::SetInt("GPGS_auto_login", 1);
    eng::PlayerPrefs::Save();
  }
}

void CtrResult::ShowLeaderBoard_High_Scores() {
  GameManager* gm = GameManager::Instance();
  // When signed out, the click only starts the login; the leaderboard opens on a later click.
  if (!platform::GameServices::IsSignedIn()) {
    if (gm) gm->LogIn_GameService();
    return;
  }
  platform::GameServices::ShowLeaderboardUI(GameManager::LeaderboardId(GameManager::kLeaderboardHighScores));
  CheckMyRank();
  eng::PlayerPrefs::SetInt("GPGS_auto_login", 1);
  eng::PlayerPrefs::Save();
}

// Raises the stored best when the service knows a higher one, and leaves it alone when the value
// is equal or lower. Values above 2,000,000,000 are ignored, which keeps the casts to int in
// range.
void CtrResult::ScoreLoaded(long long value) {
  eng::Debug::Log("Score: " + std::to_string(value));
  if (value > GameData::BestScore() && value <= 2000000000LL) {
    GameData::SetBestScore(static_cast<int>(value));
    bestScore = static_cast<int>(value);
  }
  if (textBestScore) textBestScore->text = Num(bestScore);
}

void CtrResult::RankLoaded(long long rank) {
  eng::Debug::Log("Rank: " + std::to_string(rank));
  // Clamped before the cast, so a negative rank becomes 0 and a huge one still fits an int.
  const int r = static_cast<int>(std::clamp<long long>(rank, 0, 2000000000LL));
  if (GameManager* gm = GameManager::Instance()) gm->myRank_High_Scores = r;
  eng::PlayerPrefs::SetInt("myRank_High_Scores", r);
  eng::PlayerPrefs::Save();
  CheckMyRank();
}

void CtrResult::SubmitComplete(bool success) {
  if (!success) eng::Debug::LogError("Score failed to submit: ");
}

// ---- experience ---------------------------------------------------------------------------

void CtrResult::GetExp(float amount) {
  // A bad award (not a number, negative, absurd) is refused rather than looping for ever.
  if (!(amount > 0) || amount > 100000.f) {
    eng::Debug::LogWarning("[CtrResult] Experience award out of range: " + std::to_string(amount));
    return;
  }
  StartCoroutine(ExpRoutine(amount));
}

eng::Task CtrResult::ExpRoutine(float amount) {
  // ShowSequence waits on isExpAnimation, so the flag goes up before the first wait and comes down
  // after the last.
  isExpAnimation = sliderAnim = true;
  float exp = GameData::PlayerExp() + amount;
  // The award is saved whole before the bar moves: quitting mid-animation loses nothing.
  const float max = GameData::PlayerMaxExp();
  // Whole bars become levels and the rest stays as experience. With a full bar of 100, 80 in hand
  // and an award of 250, the sum of 330 gives 3 levels and leaves 30. The same maximum is used for
  // each level.
  int levels = 0;
  while (exp >= max) {
    exp -= max;
    ++levels;
  }
  const int levelBefore = GameData::PlayerLevel();
  if (levels > 0) GameData::SetPlayerLevel(levelBefore + levels);
  GameData::SetPlayerExp(exp);
  eng::PlayerPrefs::Save();

  eng::Ref<eng::Slider> bar(slideExpBar);
  auto moveBar = [bar](float to) {
    if (!bar) return;
    eng::Slider* s = bar.get();
    // The tween belongs to the slider, so StopAnimations can stop it by that target, and it starts
    // from the value the bar shows now.
    eng::Tween::To(s, [s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, 0.5f)
        .SetEase(eng::Ease::Linear);
  };
  // Replays the levels already saved, one full bar each: from level 5 with 3 gained, the text
  // steps through 6, 7 and 8. The bar drops to 0 after each, so the next one fills from empty.
  for (int i = 1; i <= levels; ++i) {
    moveBar(1.f);
    co_await eng::Delay(0.5f);
    if (bar) bar->SetValue(0);
    ShowLevelUp(levelBefore + i);
  }
  // The remainder is below a full bar, so this ends under 1; in the example above it stops at 0.3.
  moveBar(exp / max);
  co_await eng::Delay(0.5f);
  isExpAnimation = sliderAnim = false;
}

// Grants one level outright: experience left in the bar is dropped, not carried over, and nothing
// is animated but the level-up text.
void CtrResult::LevelUp() {
  GameData::SetPlayerLevel(GameData::PlayerLevel() + 1);
  GameData::SetPlayerExp(0);
  eng::PlayerPrefs::Save();
  if (slideExpBar) slideExpBar->SetValue(0);
  ShowLevelUp(GameData::PlayerLevel());
}

// Takes the level as an argument because ExpRoutine stores the final level first and then shows
// the ones in between.
void CtrResult::ShowLevelUp(int level) {
  if (textLv) textLv->text = std::to_string(level);
  if (levelupText) {
    eng::Text* t = levelupText.get();
    // The fade below loops without end, so the one from an earlier level-up is stopped and the
    // text made transparent again before a new one starts.
    eng::Tweens::Kill(t);
    t->color.a = 0;
    eng::DOFade(t, 1, 0.25f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  PlaySound(SoundList::sound_result_sfx_levelup);
}
