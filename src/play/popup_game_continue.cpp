/*
 * Offers a finished game a second chance: the player pays coins or watches a rewarded video to go
 * on, or leaves. Start resets the choice flags, fixes the price and runs two coroutines, one
 * revealing the buttons step by step and one counting up the score. The choice handlers share the
 * choiceMade_ latch, so one opening leads to one outcome; an aborted video releases it. Both ways
 * of continuing check that the board supports it before coins or a video are spent, then call its
 * ContinueGame and hide the popup. Template builds the object tree and binds the buttons to these
 * handlers.
 */
#include "play/popup_game_continue.h"

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/format.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "platform/haptics.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_game.h"
#include "play/game_complete_rules.h"
#include "ui/game_popup_manager.h"
#include "ui/popup_manager.h"
#include "ui/ui_style.h"

namespace {

using UB = eng::UIBuilder;

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

// Parts of the layout are optional, so a missing object is skipped instead of being an error.
void SetShown(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
// Turns a reference to any component into its game object, passing null through. With the overload
// below, SetShown and PopIn can be handed buttons, texts and plain objects alike.
template <class T>
eng::GameObject* GO(const eng::Ref<T>& c) {
  return c ? c->gameObject() : nullptr;
}
eng::GameObject* GO(const eng::Ref<eng::GameObject>& go) { return go.get(); }

// A button appears with a small pop rather than blinking in.
void PopIn(eng::GameObject* go) {
  if (!go) return;
  go->SetActive(true);
  eng::Transform* t = go->transform();
  // Ends a scale tween still running from an earlier pop; otherwise both would write the scale and
  // the button could jitter.
  eng::Tweens::Kill(t);
  // Starts at 60% and grows to full size in 0.2 seconds. OutBack overshoots slightly before it
  // settles, which makes the pop.
  t->SetLocalScale({0.6f, 0.6f, 1});
  eng::DOScale(t, 1.f, 0.2f).SetEase(eng::Ease::OutBack);
}

// Each mode has its own counter, so continues in Classic do not raise the price of a daily
// challenge. Without a manager, or for another mode, the count is 0 and the base price applies.
int ContinuesTaken(int gameMode) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return 0;
  switch (gameMode) {
    case 0: return gm->continue_no;
    case 1: return gm->continue_no_dailychallenge;
    case 2: return gm->continue_no_journey;
    default: return 0;
  }
}

// Names the level for the coin-spending event. The journey number is the stored value plus one, so
// a stored 4 gives level 5. Without a manager the day falls back to 1.
std::string CoinsItemId(int gameMode) {
  GameManager* gm = GameManager::Instance();
  const int day = gm ? gm->date_DailyChallenge.Day() : 1;
  const int journey = eng::PlayerPrefs::GetInt(LevelCompleteRules::kLevelForYou, 0) + 1;
  return LevelCompleteRules::ItemId(gameMode, UserProgress::Current().Stage_Level(), day, journey);
}

// Returns the current board only if it can continue, else null. Callers ask before they take coins
// or start a video, so the player does not pay for a continue that cannot happen.
BaseGameController* ContinuableBoard() {
  BaseGameController* board = BaseGameController::Current();
  if (!board || !board->SupportsContinue()) {
    eng::Debug::LogWarning("[PopupGameContinue] The board on screen cannot continue; nothing is charged");
    return nullptr;
  }
  return board;
}

}  // namespace

// The base price is 200 and each continue already taken adds 10: none gives 200, three give 230.
// An unknown mode or a negative count gives the base price. With the cap, the highest price is
// 10,000,200, far below the int limit.
int PopupGameContinue::Price(int gameMode, int continuesTaken) {
  if (gameMode < 0 || gameMode > 2 || continuesTaken < 0) return 200;
  // Capped well inside an int: a corrupt count must not wrap into a tiny price.
  return 200 + 10 * std::min(continuesTaken, 1000000);
}

// Flags the saved state of the current game as over and stores it. If no state is saved under that
// id, only the general progress is written.
void PopupGameContinue::MarkCurrentGameOver() {
  UserProgress& progress = UserProgress::Current();
  const std::string id = progress.CurrentGameId();
  if (auto state = progress.GetGameState<GameState>(id)) {
    state->SetIsGameOver(true);
    progress.SaveGameState(id);
  }
  progress.Save();
}

// ---- opening ----------------------------------------------------------------------------

void PopupGameContinue::Start() {
  GameManager* gm = GameManager::Instance();
  // Read before CheckPrice, since the price depends on the mode's own counter. It then stays fixed
  // for the handlers, which use it to pick the placement, the events and the exit.
  gameMode = gm ? gm->game_mode : 0;
  if (gm) gm->SetGameStatus(GameManager::GameState::Play_Popup_Continue);
  // A fresh opening accepts one choice and expects no video result. A latch left over from an
  // earlier opening would make every button dead.
  choiceMade_ = false;
  isClick = false;
  switchRewardAds_Continue = false;
  CheckPrice();
  SetShown(GO(iconAds), false);
  // Runs beside the score count-up started at the end; the two coroutines reveal different buttons
  // and do not wait for each other.
  StartCoroutine(ArrangeButtons());

  if (CtrGame* game = CtrGame::instance()) game->isGameOver = true;
  const int stars = UserProgress::Current().Stars();
  if (PlayManager* pm = PlayManager::Instance()) pm->stars = stars;
  if (textTurn) textTurn->text = eng::Format::Csharp("Stars {0}", stars);
  // Both copies start at 0 because ScoreCountUp raises them to the real score.
  if (textScore) textScore->text = "0";
  if (textScore_outline) textScore_outline->text = "0";

  gameObject()->SetActive(true);
  if (canvasGroup) {
    eng::CanvasGroup* cg = canvasGroup.get();
    // Fades in from the alpha of 0 that Template and UIReset set.
    eng::DOFade(cg, 1, 0.15f).SetEase(eng::Ease::OutCubic);
  }
  if (popupBg) {
    popupBg->SetActive(true);
    // Grows from the scale of 0 set by Template and UIReset. Without that start value there would
    // be no visible pop.
    eng::DOScale(popupBg->transform(), 1.f, 0.2f).SetEase(eng::Ease::OutBack);
  }
  // The three titles share one place, so exactly one is switched on.
  SetShown(GO(popupBg_Continue), true);
  SetShown(GO(popupBg_End), false);
  SetShown(GO(popupBg_Tournament), false);
  StartCoroutine(ScoreCountUp());
}

// Stores the price as well as showing it. The coin handler charges this stored value, so the
// player pays the number on the button.
void PopupGameContinue::CheckPrice() {
  coinsForContinue = Price(gameMode, ContinuesTaken(gameMode));
  if (textCoinsForContinue) textCoinsForContinue->text = std::to_string(coinsForContinue);
}

// Checked each frame because the balance can change while the popup is open, for instance after a
// visit to the shop. Having exactly the price is enough: 200 coins against a price of 200 is not
// shown in red.
void PopupGameContinue::Update() {
  if (!textCoinsForContinue) return;
  const bool short_ = UserProgress::Current().Coins() < coinsForContinue;
  textCoinsForContinue->color = short_ ? eng::Color(1, 0, 0, 1) : eng::Color(0.04f, 0.1f, 0.06f, 1);
}

eng::Task PopupGameContinue::ArrangeButtons() {
  for (eng::GameObject* b : {GO(closeButton), GO(buttonContinueCoins), GO(buttonContinueAds), GO(btnNoThanks)})
    SetShown(b, false);
  if (platform::RewardedAds::IsRewardedVideoAvailable()) {
    co_await eng::Delay(0.5f);
  } else {
    SetShown(GO(iconAds), false);
    SetShown(GO(buttonContinueAds), false);
    co_await eng::Delay(0.75f);
  }
  SetShown(GO(buttonContinueAds), false);
  SetShown(GO(iconAds), false);
  bool videoShown = false;
  // Asked again after the wait, since a video may have loaded or been lost in the meantime.
  if (platform::RewardedAds::IsRewardedVideoAvailable()) {
    PopIn(GO(buttonContinueAds));
    SetShown(GO(iconAds), true);
    videoShown = true;
  }
  co_await eng::Delay(1.f);
  // A second chance for a video that became ready during the last second. The videoShown test
  // keeps a button that is already visible from popping again.
  if (!videoShown && platform::RewardedAds::IsRewardedVideoAvailable()) {
    PopIn(GO(buttonContinueAds));
    SetShown(GO(iconAds), true);
  }
  PopIn(GO(buttonContinueCoins));
  co_await eng::Delay(1.f);
  PopIn(GO(btnNoThanks));
}

eng::Task PopupGameContinue::ScoreCountUp() {
  PlayManager* pm = PlayManager::Instance();
  const int score = pm ? pm->score : 0;
  eng::Ref<eng::Text> a(textScore), b(textScore_outline);
  // Runs the displayed number from 0 to the score in half a second. The tween belongs to `this`,
  // so StopAnimations can end it, while the callback holds only the two text references and checks
  // each before writing.
  eng::Tween::To(this, [] { return 0.f; }, [a, b](float v) {
    const std::string s = eng::Format::N0(static_cast<long long>(v));
    if (a) a->text = s;
    if (b) b->text = s;
  }, static_cast<float>(score), 0.5f).SetEase(eng::Ease::Linear);
  co_await eng::Delay(0.5f);
  if (SoundManager* s = SoundManager::Instance()) s->StopEffectLoop();
  // Writes the exact score over the animated one. The tween works in float, which cannot hold
  // every whole number above 16,777,216, so a very large score could end slightly off.
  CheckScore();
  co_await eng::Delay(1.f);
  co_await eng::Delay(0.25f);
  CheckScore();
  // No count-up may write to the texts any more once the close button appears, 1.75 seconds after
  // the start.
  eng::Tweens::Kill(this);
  PopIn(GO(closeButton));
}

// Reads the score from the play manager each time rather than keeping a copy, and shows 0 without
// a manager.
void PopupGameContinue::CheckScore() {
  PlayManager* pm = PlayManager::Instance();
  const std::string s = eng::Format::N0(pm ? pm->score : 0);
  if (textScore) textScore->text = s;
  if (textScore_outline) textScore_outline->text = s;
}

// Ends the tweens registered on the popup and on its canvas group, so the count-up and the fade do
// not keep writing once a choice is made.
void PopupGameContinue::StopAnimations() {
  eng::Tweens::Kill(this);
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
}

// ---- choices ----------------------------------------------------------------------------

void PopupGameContinue::Click_Continue() {
  if (choiceMade_) return;
  // Without a video nothing is latched: the icon goes away, and the coin and refusal buttons keep
  // working.
  if (!platform::RewardedAds::IsRewardedVideoAvailable()) {
    SetShown(GO(iconAds), false);
    isClick = true;
    Haptic();
    return;
  }
  SetShown(GO(buttonContinueAds), true);
  SetShown(GO(iconAds), true);
  isClick = true;
  // The tutorial has no video continue; nothing is marked as showing, so no ad switch sticks.
  const std::string placement = ContinueRules::Placement(gameMode);
  GameManager* gm = GameManager::Instance();
  // The last checks before a video may start. The board is tested here too, so nobody watches a
  // video for a board that cannot continue.
  if (gameMode == ContinueRules::kTutorial || placement.empty() || !gm || !ContinuableBoard()) {
    isClick = false;
    Haptic();
    return;
  }
  GameManager::RewardedVideo video;
  video.placement = placement;
  video.reportEarned = false;  // reported below, once the continue is really given
  // The popup can disappear while the video is running, so the callback holds a reference it can
  // test instead of a plain `this`.
  eng::Ref<PopupGameContinue> self(this);
  // The placement is copied into the callback, so the result is reported for the placement that
  // was requested.
  video.finished = [self, placement](bool watched) {
    if (self) self->OnVideoFinished(watched, placement);
  };
  // The flags are set only if the video was accepted. On a refusal the popup stays as it was and
  // another choice can be made.
  if (gm->ShowRewardedVideo(std::move(video))) {
    switchRewardAds_Continue = true;
    choiceMade_ = true;
  }
  Haptic();
}

// Feeds a result into the same path, with the placement worked out from the mode. It has no effect
// unless a video is pending.
void PopupGameContinue::CompleteMethod(bool completed) {
  OnVideoFinished(completed, ContinueRules::Placement(gameMode));
}

void PopupGameContinue::OnVideoFinished(bool completed, const std::string& placement) {
  // Accepts one result per video. The switch is cleared at once, so a repeated report cannot
  // continue the game a second time.
  if (!switchRewardAds_Continue) return;
  switchRewardAds_Continue = false;
  isClick = false;
  if (!completed) {
    choiceMade_ = false;  // another choice is welcome
    // The player broke off the video: the latch is released above and the button stays, so it can
    // be tried again or coins used instead.
    SetShown(GO(buttonContinueAds), true);
    return;
  }
  StopAnimations();
  GameManager* gm = GameManager::Instance();
  const int stage = UserProgress::Current().Stage_Level();
  if (gm) {
    gm->SetGameStatus(GameManager::GameState::Play_Popup_Continue_Button_Continue_Ads);
    gm->LogEvent_FirebaseAnalytics_EventContinueGame_Ads();
    // The earned event that was held back when the video was requested is sent here, after a full
    // viewing.
    gm->Record_GameAnalytics_ad_rewarded_earned(placement);
    switch (gameMode) {
      case ContinueRules::kClassic: gm->Record_GameAnalytics_ad_rewarded_earned_Calssic_Stage_Continue(stage); break;
      case ContinueRules::kDailyChallenge:
        gm->Record_GameAnalytics_ad_rewarded_earned_DailyChallenge_Stage_Continue(stage);
        break;
      case ContinueRules::kJourney: gm->Record_GameAnalytics_ad_rewarded_earned_Journey_Stage_Continue(stage); break;
      default: break;
    }
    // Daily challenges are left out of this event. The label carries the price that coins would
    // have cost: at a price of 220 it reads "rv_coins_220".
    if (gameMode == ContinueRules::kClassic || gameMode == ContinueRules::kJourney)
      gm->Event_GameAnalytics_Continue_Used(std::to_string(stage), "rv_coins_" + std::to_string(coinsForContinue));
  }
  // Looked up again instead of being kept from the tap, because the board on screen may have
  // changed during the video.
  if (BaseGameController* board = ContinuableBoard()) board->ContinueGame();
  Hide();
}

// Works in a fixed order: check the balance, check the board, latch the choice, then charge and
// continue together. Each early return leaves the coins untouched and the choice open.
void PopupGameContinue::Click_Continue_Coins() {
  if (choiceMade_) return;
  UserProgress& progress = UserProgress::Current();
  GameManager* gm = GameManager::Instance();
  // Being short of coins opens a shop and does not set the latch, so the player can come back and
  // pay.
  if (progress.Coins() < coinsForContinue) {
    if (gm) gm->indexShopCategory = 2;
    // The layout's coin shop when it has one, else the scene's store popup.
    GamePopupManager* manager = GamePopupManager::Instance();
    if (manager && manager->popup_coins_shop)
      manager->popup_coins_shop.Show(false, nullptr);
    else if (Kvo::PopupManager* popups = Kvo::PopupManager::Current())
      popups->Show("store");
    Haptic();
    return;
  }
  BaseGameController* board = ContinuableBoard();
  if (!board) {
    Haptic();
    return;
  }
  choiceMade_ = true;
  {
    // the price and the continued board: one commit, never one without the other
    eng::PrefsBatch batch("the continue");
    // With 500 coins and a price of 210, 290 remain. The balance was checked above, so it cannot
    // fall below zero here.
    progress.SetCoins(progress.Coins() - coinsForContinue);
    StopAnimations();
    if (gm) {
      gm->SetGameStatus(GameManager::GameState::Play_Popup_Continue_Button_Continue_Coins);
      // The tutorial is left out of the spending event, though the coins are taken all the same.
      if (gameMode != ContinueRules::kTutorial)
        gm->Event_GameAnalytics_Coins_Spent(static_cast<float>(coinsForContinue), "GameComplete", CoinsItemId(gameMode));
      gm->LogEvent_FirebaseAnalytics_EventContinueGame_Coins();
    }
    // Has to stay inside this block. The batch ends at the closing brace, and moving the call
    // below it would save the charge and the continued board separately.
    board->ContinueGame();
  }
  Hide();
  Haptic();
}

// Serves both the refusal button and the close button. Classic goes on to its result, as a popup
// if the layout has one and otherwise as a scene; the other modes go straight home.
void PopupGameContinue::Click_NoThanks() {
  if (choiceMade_) return;
  choiceMade_ = true;
  StopAnimations();
  Haptic();
  if (gameMode == ContinueRules::kClassic) {
    GamePopupManager* manager = GamePopupManager::Instance();
    if (manager && manager->popup_gameResult) {
      // The result popup is opened before this one hides, so the screen is not left without a
      // popup between the two.
      manager->popup_gameResult.Show(false, nullptr);
      Hide();
    } else if (PlayManager* pm = PlayManager::Instance()) {
      // Without a result popup in the layout the finished game goes to the result screen.
      pm->LoadScene(Data::scene_result);
    }
  } else if (PlayManager* pm = PlayManager::Instance()) {
    pm->LoadScene(Data::scene_home);
  }
}

void PopupGameContinue::OnClick_Restart() {
  if (choiceMade_) return;
  choiceMade_ = true;
  // Done before the play scene loads, so the abandoned game is already stored as over by the time
  // the new scene starts.
  MarkCurrentGameOver();
  Haptic();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
}

// Unlike a restart, this does not mark the saved game as over; it only leaves for the home scene.
void PopupGameContinue::Click_Home() {
  if (choiceMade_) return;
  choiceMade_ = true;
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(SoundList::items_dice_03);
  Haptic();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

void PopupGameContinue::Click_Tournament_Ok() {
  if (choiceMade_) return;
  choiceMade_ = true;
  // The tap may come during the count-up, so the full score is put in place before the animation
  // is stopped.
  CheckScore();
  StopAnimations();
  gameMode = 2;
  Haptic();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

void PopupGameContinue::BuyContinue() { CancelContinue(); }
void PopupGameContinue::OnRewarded() { CancelContinue(); }

void PopupGameContinue::CancelContinue() {
  StopAnimations();
  Hide();
}

void PopupGameContinue::BackButton() {
  CancelContinue();
  GamePopup::BackButton();
}

void PopupGameContinue::Close() {
  CheckScore();
  // Without a canvas group there is nothing to tween, so the object is switched off at once.
  if (!canvasGroup) {
    gameObject()->SetActive(false);
    return;
  }
  // The object may be gone by the time the tween completes, so the callback tests its reference
  // before switching it off.
  eng::Ref<eng::GameObject> go(gameObject());
  eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}

// Puts back the values the opening animation starts from, alpha 0 and scale 0, and refreshes the
// price, as a continue may have been taken since.
void PopupGameContinue::UIReset() {
  if (canvasGroup) canvasGroup->alpha = 0;
  SetShown(GO(btnNoThanks), false);
  SetShown(GO(popupBg_Tournament), false);
  CheckPrice();
  if (popupBg) {
    popupBg->SetActive(true);
    popupBg->transform()->SetLocalScale({0, 0, 1});
  }
  SetShown(GO(popupBg_Continue), true);
}

// Keeps the best score of the round: with 300 stored, a 250 leaves it alone and a 320 replaces it.
// The HasKey test lets a first score of 0 be stored as well. The new-score flag is set in either
// case.
void PopupGameContinue::SaveTournamentScores() {
  PlayManager* pm = PlayManager::Instance();
  const int score = pm ? pm->score : 0;
  if (!eng::PlayerPrefs::HasKey("score_round_1") || eng::PlayerPrefs::GetInt("score_round_1", 0) < score)
    eng::PlayerPrefs::SetInt("score_round_1", score);
  eng::PlayerPrefs::SetInt("new_score_tournament", 1);
  eng::PlayerPrefs::Save();
}

// ---- layout -------------------------------------------------------------------------------

eng::Prefab PopupGameContinue::Template() {
  // Returns a recipe, not an object: the lambda runs when the prefab is instantiated and builds a
  // fresh tree under the given parent.
  return eng::Prefab{kTemplateName, [](eng::Transform* parent) {
    eng::GameObject* root = UB::CreateObject(kTemplateName, parent, UB::Stretch());
    // Kept inactive during the build so that the popup does not come alive with half its fields
    // unset; the last step switches it on.
    root->SetActive(false);
    auto* group = root->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    UiStyle::AddDimmer(root->transform(), 0.35f);
    eng::GameObject* bg = UB::CreateObject("popupBg", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 40}, {880, 1180}));
    // Together with the group's alpha of 0, this is where the opening tweens in Start begin.
    bg->transform()->SetLocalScale({0, 0, 1});
    eng::Image* panel = UiStyle::AddPanel("Panel", bg->transform(), UB::Stretch());
    eng::Transform* p = panel->transform();

    auto* popup = root->AddComponent<PopupGameContinue>();
    popup->canvasGroup = group;
    popup->popupBg = bg;
    eng::Ref<PopupGameContinue> self(popup);
    // Turns a handler into a button callback. It holds a reference it can test, so a click that
    // arrives after the popup is gone does nothing.
    auto on = [self](void (PopupGameContinue::*f)()) {
      return [self, f] {
        if (self) (self.get()->*f)();
      };
    };

    // The frame's three titles; the continue one is the one shown.
    struct Variant { const char* name; const char* key; eng::Ref<eng::GameObject> PopupGameContinue::*field; };
    // Each row pairs a title's name and text key with the field that will hold it, so a further
    // title needs only another row. All are built hidden, and Start shows the right one.
    for (const Variant& v : {Variant{"popupBg_Continue", "Popup_Continue_Title_ID", &PopupGameContinue::popupBg_Continue},
                             Variant{"popupBg_End", "Popup_Restart_Title_ID", &PopupGameContinue::popupBg_End},
                             Variant{"popupBg_Tournament", "Result_Journey_ID", &PopupGameContinue::popupBg_Tournament}}) {
      eng::Text* title = UiStyle::AddLocalizedLabel(v.name, p, UB::Anchored({0.5f, 1}, {0, -110}, {760, 110}), v.key, 74);
      popup->*v.field = title->gameObject();
      title->gameObject()->SetActive(false);
    }

    // The score, an outline copy first so the face draws over it.
    popup->textScore_outline = UiStyle::AddLabel("textScore_outline", p, UB::Anchored({0.5f, 1}, {4, -276}, {760, 150}), "0",
                                                 120, eng::Color(0.29f, 0.23f, 0.43f, 0.35f));
    // The outline copy sits 4 to the right and 6 lower, so it shows as a soft shadow. Both texts
    // must always be given the same string.
    popup->textScore = UiStyle::AddLabel("textScore", p, UB::Anchored({0.5f, 1}, {0, -270}, {760, 150}), "0", 120);
    eng::Image* starRow = UB::AddImage("Stars", p, UB::Anchored({0.5f, 1}, {0, -400}, {420, 90}), eng::Sprite::Get("button"),
                                       UiStyle::PanelInset());
    starRow->type = eng::Image::Type::Sliced;
    eng::Image* star = UB::AddImage("Icon", starRow->transform(), UB::Anchored({0, 0.5f}, {56, 2}, {70, 70}),
                                    eng::Sprite::Get("star_gold"));
    star->preserveAspect = true;
    // The left inset of 100 keeps the text clear of the star, which ends at 91.
    popup->textTurn = UiStyle::AddLabel("textTurn", starRow->transform(), UB::Stretch(100, 20, 0, 4), "", 44);
    popup->textBest = UiStyle::AddLabel("textBest", p, UB::Anchored({0.5f, 1}, {0, -470}, {600, 60}), "", 36, UiStyle::InkSoft());

    // Continue for coins: a cream face, so the price reads in green or red.
    eng::Button* coins = UiStyle::AddPillButton("buttonContinueCoins", p, UB::Anchored({0.5f, 1}, {0, -600}, {620, 160}),
                                                eng::Color::FromRGBA8(0xff, 0xe9, 0xa8), "", false,
                                                on(&PopupGameContinue::Click_Continue_Coins));
    eng::Image* coin = UB::AddImage("Coin", coins->transform(), UB::Anchored({0.5f, 0.5f}, {-120, 4}, {100, 100}),
                                    eng::Sprite::Get("coin"));
    coin->preserveAspect = true;
    // The coin and the price lie on the button and must let taps through to it.
    coin->raycastTarget = false;
    popup->textCoinsForContinue = UiStyle::AddLabel("textCoinsForContinue", coins->transform(),
                                                    UB::Anchored({0.5f, 0.5f}, {60, 4}, {280, 110}), "200", 70);
    popup->textCoinsForContinue->raycastTarget = false;
    popup->buttonContinueCoins = coins;

    eng::Button* ads = UiStyle::AddPillButton("buttonContinueAds", p, UB::Anchored({0.5f, 1}, {0, -800}, {620, 150}),
                                              UiStyle::Accent(), "Popup_Continue_Free_ID", true,
                                              on(&PopupGameContinue::Click_Continue));
    eng::Image* icon = UB::AddImage("iconAds", ads->transform(), UB::Anchored({0, 0.5f}, {80, 4}, {96, 96}),
                                    eng::Sprite::Get("video"));
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    // Kept as its own object so that the icon can be shown or hidden apart from the button.
    popup->iconAds = icon->gameObject();
    popup->buttonContinueAds = ads;

    // The button's face is fully transparent, so only the label added below is visible while the
    // whole 460 by 100 area takes the tap.
    eng::Button* no = UB::AddButton("btnNoThanks", p, UB::Anchored({0.5f, 0}, {0, 90}, {460, 100}), {},
                                    eng::Color(1, 1, 1, 0), "", on(&PopupGameContinue::Click_NoThanks));
    UiStyle::AddLocalizedLabel("Label", no->transform(), UB::Stretch(), "Popup_Continue_NoThanks_ID", 46, UiStyle::InkSoft())
        ->raycastTarget = false;
    popup->btnNoThanks = no;

    // Hangs on the frame's corner and calls the same handler as the refusal, so closing the popup
    // counts as declining.
    eng::Button* close = UiStyle::AddIconButton("closeButton", bg->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}),
                                                "close", UiStyle::Danger(), on(&PopupGameContinue::Click_NoThanks));
    popup->closeButton = close;
    popup->backButton = close;
    // None can be tapped at first: ArrangeButtons reveals coins, video and refusal, and
    // ScoreCountUp reveals the close button.
    for (eng::Button* b : {coins, ads, no, close}) b->gameObject()->SetActive(false);

    GamePopup::AddOpenCloseAnimator(root, bg->transform());
    // Comes last, once every field and handler is in place, because Start relies on them.
    root->SetActive(true);
    return root;
  }};
}
