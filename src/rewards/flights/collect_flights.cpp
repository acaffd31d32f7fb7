/*
 * Builds the flight managers that carry coins, gems, boosters, stars, trophies and other items
 * across the screen, and routes reward requests to them. Attach runs once the common UI exists:
 * for each effect holder it finds, it adds a manager, its flying object and its targets, and
 * stores the manager in a field of the UI. The request methods read those same fields, in several
 * cases move a target onto a marked on-screen object first, and then start the flight. When a
 * manager is absent, home coins, gems and booster additions go to the base service, while the
 * other flight requests do nothing. RegisterCommonUIWithFlights has to run before the CommonUI
 * prefab is built, or no managers are attached.
 */
#include "rewards/flights/collect_flights.h"

#include "home/daily_reward_calendar.h"
#include "core/play_manager.h"
#include "engine/prefab_registry.h"
#include "engine/ui_builder.h"
#include "rewards/flights/flight_object.h"
#include "rewards/flights/flight_support.h"
#include "rewards/flights/flight_templates.h"
#include "rewards/flights/get_booster.h"
#include "rewards/flights/get_coins_game.h"
#include "rewards/flights/get_item.h"
#include "rewards/flights/get_latch.h"
#include "rewards/flights/get_lightning.h"
#include "rewards/flights/get_stars_game.h"
#include "rewards/flights/get_trophy_game.h"
#include "rewards/flights/lightning.h"
#include "ui/common_ui.h"

namespace {
using UB = eng::UIBuilder;

using flights::XY;

// A target placeholder in a holder, at canvas pixel (x, y) from the top-left.
eng::Transform* Target(eng::Transform* holder, const std::string& name, float x, float y) {
  return UB::CreateObject(name, holder, UB::FromTopLeft(x, y, 10, 10))->transform();
}

// T needs a pItem field, which takes the item template. The object stretches over its holder and
// belongs to the scene tree, so the returned pointer must not be deleted.
template <class T>
T* Flight(eng::Transform* holder, const std::string& name, eng::Prefab item) {
  eng::GameObject* go = UB::CreateObject(name, holder, UB::Stretch());
  T* object = go->AddComponent<T>();
  object->pItem = std::move(item);
  return object;
}

// Puts the manager on the holder's own game object, and passes a null holder through as a null
// manager so that callers need a single check.
template <class M>
M* Manager(eng::Transform* holder) {
  return holder ? holder->gameObject()->AddComponent<M>() : nullptr;
}

// Indexed by booster number minus one: booster 1 uses bomb, 2 hammer and 3 magic_wand.
const char* kBoosterArt[] = {"bomb", "hammer", "magic_wand"};

// Shared setup for the six booster managers; M needs flight, pos and pos_end. The number must be 1
// to 3, since it indexes kBoosterArt unchecked. Without a holder it returns null, and the UI field
// it is assigned to stays empty.
template <class M>
M* Booster(CommonUI* ui, const std::string& field, int number, bool game) {
  eng::Transform* holder = ui->EffectHolder(field);
  M* m = Manager<M>(holder);
  if (!m) return nullptr;
  // The suffix keeps the home and play objects apart: booster 2 gives "2" at home and "2_Game" in
  // play.
  const std::string suffix = std::to_string(number) + (game ? "_Game" : "");
  m->flight = Flight<GetBooster_Object>(holder, "GetBooster_" + suffix + "_Object",
                                        flights::ItemTemplate("Flight_Booster_" + suffix, kBoosterArt[number - 1], game ? 70 : 84));
  // play: the booster buttons under the board; home: the store's tab
  const float x = game ? 240.f + 300.f * static_cast<float>(number - 1) : 107.f;
  // In play, booster 2 lands at x = 240 + 300 * 1 = 540, y = 1640. At home all three boosters
  // share the point (107, 1830).
  const float y = game ? 1640.f : 1830.f;
  // Both targets start at the same point; GetItemBooster may later move one of them.
  m->pos = Target(holder, "posBooster_" + std::to_string(number), x, y);
  m->pos_end = Target(holder, "posBooster_" + std::to_string(number) + "_end", x, y);
  return m;
}

// Picks the manager for a booster number and scene. Null means either a number outside 1 to 3 or a
// manager that was not built, so callers must check. The cast gives both arms of each conditional
// a common type, as the home and play managers are different classes.
BoosterFlights* BoosterOf(CommonUI* ui, int booster, bool game) {
  switch (booster) {
    case 1: return game ? static_cast<BoosterFlights*>(ui->_GetBooster_1_Game.get()) : ui->_GetBooster_1.get();
    case 2: return game ? static_cast<BoosterFlights*>(ui->_GetBooster_2_Game.get()) : ui->_GetBooster_2.get();
    case 3: return game ? static_cast<BoosterFlights*>(ui->_GetBooster_3_Game.get()) : ui->_GetBooster_3.get();
    default: return nullptr;
  }
}

// Without a PlayManager this counts as not in play, so the home managers are used.
bool InPlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->sceneType == SceneType::Play;
}
}  // namespace

// Installs this component as the one the slot hands out, tied to its game object. It does not
// touch ui, which Attach sets only after AddComponent returns.
void CollectFlights::Awake() { Slot::Install(gameObject(), this); }

// Takes this component out of the slot before it goes away, so that the slot does not keep a
// dangling pointer.
void CollectFlights::OnDestroy() { Slot::Uninstall(this); }

// Moves a target onto the first active FlightTarget with the given key. When none matches, the
// target keeps its present place: the one set in Attach, or the one left by an earlier Follow.
// Call it before starting the flight, so that the flight reads the new position.
void CollectFlights::Follow(const std::string& key, eng::Transform* target) {
  if (!target) return;
  // This searches the whole scene on each call, which suits one-off requests but not per-frame
  // use. Marks hidden by an inactive parent are skipped, so a closed screen cannot attract a
  // flight.
  for (FlightTarget* mark : eng::Object::FindObjectsOfType<FlightTarget>())
    if (mark->key == key && mark->gameObject()->activeInHierarchy()) {
      target->SetPosition(mark->transform()->position());
      return;
    }
}

// Adds the component and builds every manager whose holder exists. A missing holder only leaves
// that one field unset and the rest still work. It returns null only for a null ui. Calling it
// twice on one UI would add a second set of components.
CollectFlights* CollectFlights::Attach(CommonUI* ui) {
  if (!ui) return nullptr;
  auto* flightsHost = ui->gameObject()->AddComponent<CollectFlights>();
  flightsHost->ui = ui;

  // the coin and gem pills' icons are where home coins and gems land
  eng::Transform* coinIcon = ui->transform()->Find("CoinGem/Coin/Icon");
  // Either icon may be missing; the blocks below then place a fixed target instead.
  eng::Transform* gemIcon = ui->transform()->Find("CoinGem/Gem/Icon");

  // Each block below follows one pattern: find the holder, add the manager, give it a flying
  // object and targets, and store it in the UI last, when it is fully wired.
  if (eng::Transform* holder = ui->EffectHolder("_GetItem")) {
    auto* m = Manager<GetItem>(holder);
    m->_itemCoin = Flight<GetItemObject>(holder, "GetItemObject_Coin", flights::ItemTemplate("Flight_Coin", "coin", 84));
    m->_itemGem = Flight<GetItemObject>(holder, "GetItemObject_Gem", flights::ItemTemplate("Flight_Gem", "gem", 84));
    // Both objects are of the same class, so the gem one has to be told its type; the coin one
    // keeps the default.
    m->_itemGem->itemGetType = static_cast<int>(ItemGetType::Gem);
    // With the icon found, the target is the live icon itself, so flights need no Follow to keep
    // up with it.
    m->posCoin = coinIcon ? coinIcon : Target(holder, "posCoin", 70, 96);
    m->posGem = gemIcon ? gemIcon : Target(holder, "posGem", 460, 96);
    ui->_GetItem = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetCoins_Game")) {
    auto* m = Manager<GetCoins_Game>(holder);
    m->_itemCoins_Game =
        Flight<GetCoins_GameObject>(holder, "GetCoins_GameObject", flights::ItemTemplate("Flight_Coin_Game", "coin", 44));
    // Shares the coin pill's icon with the home coins above, so both kinds land in the same place.
    m->posCoins_Game = coinIcon ? coinIcon : Target(holder, "posCoins_Game", 70, 96);
    m->posCoins_NextBrick = Target(holder, "posCoins_NextBrick", 540, 1466);
    ui->_GetCoins_Game = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetCoins_PiggyBank")) {
    auto* m = Manager<GetCoins_PiggyBank>(holder);
    m->_itemCoins_PiggyBank = Flight<GetCoins_PiggyBankObject>(holder, "GetCoins_PiggyBankObject",
                                                               flights::ItemTemplate("Flight_Coin_PiggyBank", "coin", 44));
    // A starting place only: GetItemCoins_PiggyBank moves this target to an active "piggy_bank"
    // mark before each flight.
    m->posCoins_PiggyBank = Target(holder, "posCoins_PiggyBank", 960, 1460);
    ui->_GetCoins_PiggyBank = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetCrowns_Game")) {
    auto* m = Manager<GetCrowns_Game>(holder);
    m->_itemCrowns_Game =
        Flight<GetCrowns_GameObject>(holder, "GetCrowns_GameObject", flights::ItemTemplate("Flight_Crown", "crown", 22));
    m->posCrowns_Game = Target(holder, "posCrowns_Game", 430, 190);
    ui->_GetCrowns_Game = m;
  }
  // The last two arguments must agree with the field name: the number picks the art and position,
  // and the flag picks the home or play layout.
  ui->_GetBooster_1 = Booster<GetBooster_1>(ui, "_GetBooster_1", 1, false);
  ui->_GetBooster_2 = Booster<GetBooster_2>(ui, "_GetBooster_2", 2, false);
  ui->_GetBooster_3 = Booster<GetBooster_3>(ui, "_GetBooster_3", 3, false);
  ui->_GetBooster_1_Game = Booster<GetBooster_1_Game>(ui, "_GetBooster_1_Game", 1, true);
  ui->_GetBooster_2_Game = Booster<GetBooster_2_Game>(ui, "_GetBooster_2_Game", 2, true);
  ui->_GetBooster_3_Game = Booster<GetBooster_3_Game>(ui, "_GetBooster_3_Game", 3, true);
  if (eng::Transform* holder = ui->EffectHolder("_GetStars_Game")) {
    auto* m = Manager<GetStars_Game>(holder);
    auto* o = Flight<GetStars_GameObject>(holder, "GetStars_GameObject", flights::ItemTemplate("Flight_Star_Game", "star_gold", 72));
    o->pItem_Stone = flights::ItemTemplate("Flight_Stone_Game", "block_square", 64, eng::Color(0.56f, 0.55f, 0.62f, 1.f));
    // Adds eight templates in order, so the one for n stars sits at index n - 2: 5 stars is at
    // index 3.
    for (int stars = 2; stars <= 9; ++stars) o->pItem_Multiple.push_back(flights::MultipleTemplate(stars));
    m->_itemStars_Game = o;
    // the goal pill right of the piece, where the board's stars count
    m->posStars_Game = Target(holder, "posStars_Game", 700, 1460);
    // Starts level with posStars_Game; StarsGame can move the two apart.
    m->posStars_Game_Right = Target(holder, "posStars_Game_Right", 700, 1460);
    m->posStars_NextBrick = Target(holder, "posStars_NextBrick", 540, 1466);
    ui->_GetStars_Game = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetTrophy_Game")) {
    auto* m = Manager<GetTrophy_Game>(holder);
    // These three arrays run in parallel: index 0 is gold with kind 3, 1 is silver with kind 2,
    // and 2 is bronze with kind 1. Keep their order in step when editing.
    const int kinds[3] = {3, 2, 1};
    const char* names[3] = {"Gold", "Silver", "Bronze"};
    // Pointers to the manager's fields let the loop fill each one without repeating its body.
    eng::Ref<GetTrophy_GameObject>* fields[3] = {&m->_itemTrophy_Gold, &m->_itemTrophy_Silver, &m->_itemTrophy_Bronze};
    for (int i = 0; i < 3; ++i) {
      // The item is left empty because trophies use the three templates set below, and every
      // object gets all three whatever its kind.
      auto* o = Flight<GetTrophy_GameObject>(holder, std::string("GetTrophy_GameObject_") + names[i], {});
      o->kind = kinds[i];
      o->pItem_Gold = flights::ItemTemplate("Flight_Trophy_Gold", "trophy_gold", 150);
      o->pItem_Silver = flights::ItemTemplate("Flight_Trophy_Silver", "trophy_silver", 150);
      o->pItem_Bronze = flights::ItemTemplate("Flight_Trophy_Bronze", "trophy_bronze", 150);
      *fields[i] = o;
    }
    // the popup's trophy place, under its title
    m->posTrophy_Gold = Target(holder, "posTrophy_Gold", 540, 720);
    m->posTrophy_Silver = Target(holder, "posTrophy_Silver", 540, 720);
    m->posTrophy_Bronze = Target(holder, "posTrophy_Bronze", 540, 720);
    ui->_GetTrophy_Game = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetLatch")) {
    auto* m = Manager<GetLatch>(holder);
    m->_itemLatch = Flight<GetLatchObject>(holder, "GetLatchObject",
                                           flights::ItemTemplate("Flight_Latch", "lock", 70, eng::Color(1.f, 0.78f, 0.25f, 1.f)));
    m->_itemLatch->sound = "special_powerup_13";
    m->posLatch = Target(holder, "posLatch", 700, 1460);
    m->posLatch_1 = Target(holder, "posLatch_1", 700, 1460);
    ui->_GetLatch = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetStars")) {
    auto* m = Manager<GetStars>(holder);
    m->_itemStars = Flight<GetStarsObject>(holder, "GetStarsObject", flights::ItemTemplate("Flight_Star", "star_gold", 80));
    m->_itemStars->sound = "special_6";
    m->posStars = Target(holder, "posStars", 540, 190);
    m->posStars_1 = Target(holder, "posStars_1", 540, 190);
    ui->_GetStars = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetLighting")) {
    auto* m = Manager<GetLightning>(holder);
    auto* o = Flight<GetLightning_Object>(holder, "GetLightning_Object",
                                          flights::ItemTemplate("Flight_Lightning", "sparkle", 96, eng::Color(1.f, 0.93f, 0.45f, 1.f)));
    // Builds the lightning object when the prefab is instantiated, not here. The lambda captures
    // nothing, so it can outlive this call.
    o->LightningTemplate = eng::Prefab{"Lightning", [](eng::Transform* parent) {
                                         eng::GameObject* go = UB::CreateObject("Lightning", parent, UB::Stretch());
                                         go->AddComponent<LightningLine>();
                                         go->AddComponent<Lightning>();
                                         return go;
                                       }};
    m->_itemGetLightning = o;
    m->posLightning = Target(holder, "posLightning", 540, 960);
    m->posLightning_end = Target(holder, "posLightning_end", 540, 960);
    ui->_GetLighting = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetTutorialHand")) {
    auto* m = Manager<GetTutorialHand>(holder);
    m->_itemGetTutorialHand = Flight<GetTutorialHand_Object>(holder, "GetTutorialHand_Object",
                                                              flights::ItemTemplate("Flight_TutorialHand", "tap_hand", 96));
    m->posTutorialHand = Target(holder, "posTutorialHand", 540, 1466);
    m->posTutorialHand_end = Target(holder, "posTutorialHand_end", 540, 1466);
    ui->_GetTutorialHand = m;
  }
  return flightsHost;
}

// ---- RewardsServices ----------------------------------------------------------------------

void CollectFlights::GetCoin(int value, eng::Vector3 firstPos) {
  // The base service takes over when the manager is missing, so the request for coins is still
  // passed on.
  if (GetItem* m = ui ? ui->_GetItem.get() : nullptr)
    m->GetCoin(value, XY(firstPos));
  else
    RewardsServices::GetCoin(value, firstPos);
}

void CollectFlights::GetGem(int value, eng::Vector3 firstPos) {
  if (GetItem* m = ui ? ui->_GetItem.get() : nullptr)
    m->GetGem(value, XY(firstPos));
  else
    RewardsServices::GetGem(value, firstPos);
}

// Unlike GetCoin there is no fallback: without the manager the call does nothing.
void CollectFlights::GetItemCoins_Game(int value, eng::Vector3 firstPos) {
  if (GetCoins_Game* m = ui ? ui->_GetCoins_Game.get() : nullptr) m->GetItemCoins_Game(value, XY(firstPos));
}

// The caller gives the end point, so no target is looked up or moved.
void CollectFlights::GetCoins_Game_NextBrick(int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
  if (GetCoins_Game* m = ui ? ui->_GetCoins_Game.get() : nullptr) m->GetCoins_Game_NextBrick(value, XY(firstPos), XY(endPos));
}

void CollectFlights::GetItemCoins_PiggyBank(int value, eng::Vector3 firstPos) {
  if (GetCoins_PiggyBank* m = ui ? ui->_GetCoins_PiggyBank.get() : nullptr) {
    // Has to come before the flight starts, since the piggy bank's place depends on what is on
    // screen.
    Follow("piggy_bank", m->posCoins_PiggyBank.get());
    m->GetItemCoins_PiggyBank(value, XY(firstPos));
  }
}

// Uses the play or home manager according to the current scene; an unknown booster number does
// nothing.
void CollectFlights::GetItemBooster(int booster, int value, eng::Vector3 firstPos) {
  if (!ui) return;
  const bool game = InPlay();
  if (BoosterFlights* m = BoosterOf(ui.get(), booster, game)) {
    // Only play has marks to follow; home flights keep the store tab's position. Booster 2 has its
    // pos_end moved, while 1 and 3 have pos moved, so for booster 3 the mark "booster_3" sets pos.
    if (game) Follow("booster_" + std::to_string(booster), booster == 2 ? m->pos_end.get() : m->pos.get());
    m->Fly(value, XY(firstPos));
  }
}

// Chooses the manager as GetItemBooster does, but flies to the caller's end point and leaves the
// stored targets alone.
void CollectFlights::GetItemBooster_End(int booster, int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
  if (!ui) return;
  if (BoosterFlights* m = BoosterOf(ui.get(), booster, InPlay())) m->FlyTo(value, XY(firstPos), XY(endPos));
}

// Every caller adds through the home manager, in the play scene too.
void CollectFlights::UserProgress_Current_Booster_Add(int booster, int amount, float timedelay) {
  // The false picks the home manager whatever the scene. A missing manager or a number outside 1
  // to 3 falls through to the base service, which gets the same amount and delay.
  if (BoosterFlights* m = ui ? BoosterOf(ui.get(), booster, false) : nullptr)
    m->Add(amount, timedelay);
  else
    RewardsServices::UserProgress_Current_Booster_Add(booster, amount, timedelay);
}

// Returns the star manager with its targets brought up to date, or null; the three star and stone
// requests go through it.
GetStars_Game* CollectFlights::StarsGame() {
  GetStars_Game* m = ui ? ui->_GetStars_Game.get() : nullptr;
  if (!m) return nullptr;
  Follow("stars_game", m->posStars_Game.get());
  // The order matters: the right target first takes the general mark, then its own mark if one is
  // active. With only "stars_game" on screen both targets land there; swapping these calls would
  // let the general mark override the specific one.
  Follow("stars_game", m->posStars_Game_Right.get());
  Follow("stars_game_right", m->posStars_Game_Right.get());
  return m;
}

void CollectFlights::GetItemStars_Game(int value, eng::Vector3 firstPos) {
  if (GetStars_Game* m = StarsGame()) m->GetItemStars_Game(value, XY(firstPos));
}

void CollectFlights::GetItemStone_Game(int value, eng::Vector3 firstPos) {
  if (GetStars_Game* m = StarsGame()) m->GetItemStone_Game(value, XY(firstPos));
}

void CollectFlights::GetItemStars_Multiple(int value, eng::Vector3 firstPos) {
  if (GetStars_Game* m = StarsGame()) m->GetItemStars_Multiple(value, XY(firstPos));
}

// Each target has its own key here, so one can move while the other stays where it was.
void CollectFlights::GetItemStars(int value, eng::Vector3 firstPos) {
  if (GetStars* m = ui ? ui->_GetStars.get() : nullptr) {
    Follow("stars", m->posStars.get());
    Follow("stars_1", m->posStars_1.get());
    m->GetItemStars(value, XY(firstPos));
  }
}

void CollectFlights::GetItemStars_Leaderboard(int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
  if (GetStars* m = ui ? ui->_GetStars.get() : nullptr) m->GetItemStars_Leaderboard(value, XY(firstPos), XY(endPos));
}

void CollectFlights::GetItemLatch(int value, eng::Vector3 firstPos) {
  if (GetLatch* m = ui ? ui->_GetLatch.get() : nullptr) {
    Follow("latch", m->posLatch.get());
    // The same order as in StarsGame: posLatch_1 falls back to the "latch" mark and is overridden
    // by "latch_1" when that is active.
    Follow("latch", m->posLatch_1.get());
    Follow("latch_1", m->posLatch_1.get());
    m->GetItemLatch(value, XY(firstPos));
  }
}

void CollectFlights::GetItemLatch_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
  if (GetLatch* m = ui ? ui->_GetLatch.get() : nullptr) m->GetItemLatch_End(value, XY(firstPos), XY(endPos));
}

// Takes two end points, one for the flying item and a separate one for the lightning, both from
// the caller.
void CollectFlights::GetItemLightning_End(int value, eng::Vector3 firstPos, eng::Vector3 endPos,
                                          eng::Vector3 endPos_Lightning) {
  if (GetLightning* m = ui ? ui->_GetLighting.get() : nullptr)
    m->GetItemLightning_End(value, XY(firstPos), XY(endPos), XY(endPos_Lightning));
}

// Refreshes the gold target from the "trophy" mark and returns the manager, or null when it was
// not built.
GetTrophy_Game* CollectFlights::Trophies() {
  GetTrophy_Game* m = ui ? ui->_GetTrophy_Game.get() : nullptr;
  if (m) Follow("trophy", m->posTrophy_Gold.get());
  return m;
}

void CollectFlights::GetItemTrophy_Gold(int value, eng::Vector3 firstPos) {
  if (GetTrophy_Game* m = Trophies()) m->GetItemTrophy_Gold(value, XY(firstPos));
}

void CollectFlights::GetItemTrophy_Silver(int value, eng::Vector3 firstPos) {
  if (GetTrophy_Game* m = Trophies()) m->GetItemTrophy_Silver(value, XY(firstPos));
}

void CollectFlights::GetItemTrophy_Bronze(int value, eng::Vector3 firstPos) {
  if (GetTrophy_Game* m = Trophies()) m->GetItemTrophy_Bronze(value, XY(firstPos));
}

// Wraps the normal builder so that each CommonUI made from the registry gets its flights as soon
// as it is built.
void RegisterCommonUIWithFlights() {
  eng::PrefabRegistry::Register("CommonUI", eng::Prefab{"CommonUI", [](eng::Transform* parent) {
                                                          eng::GameObject* root = BuildCommonUI(parent);
                                                          // Attach has to follow the build because it searches
                                                          // the finished tree for holders and icons. A failed
                                                          // build is returned as null, and a root without a
                                                          // CommonUI component is harmless because Attach
                                                          // accepts null.
                                                          if (root) CollectFlights::Attach(root->GetComponent<CommonUI>());
                                                          return root;
                                                        }});
}

// Gives an empty result when no calendar is installed, so callers must tell "no calendar" apart
// from a zero time span.
std::optional<eng::TimeSpan> CollectFlights::GetRemainingTimeSpan() {
  DailyRewardCalendar* calendar = DailyRewardCalendar::Slot::Installed();
  if (!calendar) return std::nullopt;
  // Runs on every query, before the time is read, so that the answer does not depend on the
  // calendar having been set up elsewhere.
  calendar->Initialize();
  return calendar->GetRemainingTimeSpan();
}
