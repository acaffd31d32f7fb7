#include "rewards/flights/collect_flights.h"

#include "core/play_manager.h"
#include "engine/prefab_registry.h"
#include "engine/ui_builder.h"
#include "rewards/flights/flight_object.h"
#include "rewards/flights/flight_support.h"
#include "rewards/flights/flight_templates.h"
#include "rewards/flights/get_booster.h"
#include "rewards/flights/get_coins_game.h"
#include "rewards/flights/get_item.h"
#include "ui/common_ui.h"

namespace {
using UB = eng::UIBuilder;

eng::Vector2 XY(eng::Vector3 p) { return {p.x, p.y}; }

// A target placeholder in a holder, at canvas pixel (x, y) from the top-left.
eng::Transform* Target(eng::Transform* holder, const std::string& name, float x, float y) {
  return UB::CreateObject(name, holder, UB::FromTopLeft(x, y, 10, 10))->transform();
}

template <class T>
T* Flight(eng::Transform* holder, const std::string& name, eng::Prefab item) {
  eng::GameObject* go = UB::CreateObject(name, holder, UB::Stretch());
  T* object = go->AddComponent<T>();
  object->pItem = std::move(item);
  return object;
}

template <class M>
M* Manager(eng::Transform* holder) {
  return holder ? holder->gameObject()->AddComponent<M>() : nullptr;
}

const char* kBoosterArt[] = {"bomb", "hammer", "magic_wand"};

template <class M>
M* Booster(CommonUI* ui, const std::string& field, int number, bool game) {
  eng::Transform* holder = ui->EffectHolder(field);
  M* m = Manager<M>(holder);
  if (!m) return nullptr;
  const std::string suffix = std::to_string(number) + (game ? "_Game" : "");
  m->flight = Flight<GetBooster_Object>(holder, "GetBooster_" + suffix + "_Object",
                                        flights::ItemTemplate("Flight_Booster_" + suffix, kBoosterArt[number - 1], game ? 70 : 84));
  // play: the booster buttons under the board; home: the store's tab
  const float x = game ? 240.f + 300.f * static_cast<float>(number - 1) : 107.f;
  const float y = game ? 1640.f : 1830.f;
  m->pos = Target(holder, "posBooster_" + std::to_string(number), x, y);
  m->pos_end = Target(holder, "posBooster_" + std::to_string(number) + "_end", x, y);
  return m;
}

BoosterFlights* BoosterOf(CommonUI* ui, int booster, bool game) {
  switch (booster) {
    case 1: return game ? static_cast<BoosterFlights*>(ui->_GetBooster_1_Game.get()) : ui->_GetBooster_1.get();
    case 2: return game ? static_cast<BoosterFlights*>(ui->_GetBooster_2_Game.get()) : ui->_GetBooster_2.get();
    case 3: return game ? static_cast<BoosterFlights*>(ui->_GetBooster_3_Game.get()) : ui->_GetBooster_3.get();
    default: return nullptr;
  }
}

bool InPlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->sceneType == SceneType::Play;
}
}  // namespace

void CollectFlights::Awake() { Slot::Install(gameObject(), this); }

void CollectFlights::OnDestroy() { Slot::Uninstall(this); }

void CollectFlights::Follow(const std::string& key, eng::Transform* target) {
  if (!target) return;
  for (FlightTarget* mark : eng::Object::FindObjectsOfType<FlightTarget>())
    if (mark->key == key && mark->gameObject()->activeInHierarchy()) {
      target->SetPosition(mark->transform()->position());
      return;
    }
}

CollectFlights* CollectFlights::Attach(CommonUI* ui) {
  if (!ui) return nullptr;
  auto* flightsHost = ui->gameObject()->AddComponent<CollectFlights>();
  flightsHost->ui = ui;

  // the coin and gem pills' icons are where home coins and gems land
  eng::Transform* coinIcon = ui->transform()->Find("CoinGem/Coin/Icon");
  eng::Transform* gemIcon = ui->transform()->Find("CoinGem/Gem/Icon");

  if (eng::Transform* holder = ui->EffectHolder("_GetItem")) {
    auto* m = Manager<GetItem>(holder);
    m->_itemCoin = Flight<GetItemObject>(holder, "GetItemObject_Coin", flights::ItemTemplate("Flight_Coin", "coin", 84));
    m->_itemGem = Flight<GetItemObject>(holder, "GetItemObject_Gem", flights::ItemTemplate("Flight_Gem", "gem", 84));
    m->_itemGem->itemGetType = static_cast<int>(ItemGetType::Gem);
    m->posCoin = coinIcon ? coinIcon : Target(holder, "posCoin", 70, 96);
    m->posGem = gemIcon ? gemIcon : Target(holder, "posGem", 460, 96);
    ui->_GetItem = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetCoins_Game")) {
    auto* m = Manager<GetCoins_Game>(holder);
    m->_itemCoins_Game =
        Flight<GetCoins_GameObject>(holder, "GetCoins_GameObject", flights::ItemTemplate("Flight_Coin_Game", "coin", 44));
    m->posCoins_Game = coinIcon ? coinIcon : Target(holder, "posCoins_Game", 70, 96);
    m->posCoins_NextBrick = Target(holder, "posCoins_NextBrick", 540, 1466);
    ui->_GetCoins_Game = m;
  }
  if (eng::Transform* holder = ui->EffectHolder("_GetCoins_PiggyBank")) {
    auto* m = Manager<GetCoins_PiggyBank>(holder);
    m->_itemCoins_PiggyBank = Flight<GetCoins_PiggyBankObject>(holder, "GetCoins_PiggyBankObject",
                                                               flights::ItemTemplate("Flight_Coin_PiggyBank", "coin", 44));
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
  ui->_GetBooster_1 = Booster<GetBooster_1>(ui, "_GetBooster_1", 1, false);
  ui->_GetBooster_2 = Booster<GetBooster_2>(ui, "_GetBooster_2", 2, false);
  ui->_GetBooster_3 = Booster<GetBooster_3>(ui, "_GetBooster_3", 3, false);
  ui->_GetBooster_1_Game = Booster<GetBooster_1_Game>(ui, "_GetBooster_1_Game", 1, true);
  ui->_GetBooster_2_Game = Booster<GetBooster_2_Game>(ui, "_GetBooster_2_Game", 2, true);
  ui->_GetBooster_3_Game = Booster<GetBooster_3_Game>(ui, "_GetBooster_3_Game", 3, true);
  return flightsHost;
}

// ---- RewardsServices ----------------------------------------------------------------------

void CollectFlights::GetCoin(int value, eng::Vector3 firstPos) {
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

void CollectFlights::GetItemCoins_Game(int value, eng::Vector3 firstPos) {
  if (GetCoins_Game* m = ui ? ui->_GetCoins_Game.get() : nullptr) m->GetItemCoins_Game(value, XY(firstPos));
}

void CollectFlights::GetCoins_Game_NextBrick(int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
  if (GetCoins_Game* m = ui ? ui->_GetCoins_Game.get() : nullptr) m->GetCoins_Game_NextBrick(value, XY(firstPos), XY(endPos));
}

void CollectFlights::GetItemCoins_PiggyBank(int value, eng::Vector3 firstPos) {
  if (GetCoins_PiggyBank* m = ui ? ui->_GetCoins_PiggyBank.get() : nullptr) {
    Follow("piggy_bank", m->posCoins_PiggyBank.get());
    m->GetItemCoins_PiggyBank(value, XY(firstPos));
  }
}

void CollectFlights::GetItemBooster(int booster, int value, eng::Vector3 firstPos) {
  if (!ui) return;
  const bool game = InPlay();
  if (BoosterFlights* m = BoosterOf(ui.get(), booster, game)) {
    if (game) Follow("booster_" + std::to_string(booster), booster == 2 ? m->pos_end.get() : m->pos.get());
    m->Fly(value, XY(firstPos));
  }
}

void CollectFlights::GetItemBooster_End(int booster, int value, eng::Vector3 firstPos, eng::Vector3 endPos) {
  if (!ui) return;
  if (BoosterFlights* m = BoosterOf(ui.get(), booster, InPlay())) m->FlyTo(value, XY(firstPos), XY(endPos));
}

// Every caller adds through the home manager, in the play scene too.
void CollectFlights::UserProgress_Current_Booster_Add(int booster, int amount, float timedelay) {
  if (BoosterFlights* m = ui ? BoosterOf(ui.get(), booster, false) : nullptr)
    m->Add(amount, timedelay);
  else
    RewardsServices::UserProgress_Current_Booster_Add(booster, amount, timedelay);
}

void RegisterCommonUIWithFlights() {
  eng::PrefabRegistry::Register("CommonUI", eng::Prefab{"CommonUI", [](eng::Transform* parent) {
                                                          eng::GameObject* root = BuildCommonUI(parent);
                                                          if (root) CollectFlights::Attach(root->GetComponent<CommonUI>());
                                                          return root;
                                                        }});
}
