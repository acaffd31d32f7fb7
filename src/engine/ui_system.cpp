#include "engine/ui_system.h"

#include <memory>

#include "engine/canvas.h"
#include "engine/component_registry.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/layout_group.h"

namespace eng::detail {
namespace {
std::weak_ptr<int> g_guard;
Engine* g_engine = nullptr;
}  // namespace

void EnsureUISystem() {
  Engine* e = Engine::Instance();
  if (!e) return;
  if (!g_guard.expired() && g_engine == e) return;
  // The hooks hold the guard: when the engine goes, so do they, and the next engine installs anew.
  auto guard = std::make_shared<int>(0);
  g_guard = guard;
  g_engine = e;
  Input::Reset();
  EventSystem::Reset();
  e->AddHook(FramePhase::BeginFrame, [guard] {
    Display::PumpEvents();
    Input::BeginFrame();
    EventSystem::Tick();
  });
  e->AddHook(FramePhase::AfterLate, [guard] {
    for (Canvas* c : ComponentRegistry<Canvas>::Alive())
      if (c->isActiveAndEnabled()) c->UpdateRootRect();
    LayoutRebuilder::RebuildAll();
  });
  e->AddHook(FramePhase::Render, [guard] { Display::OnRenderPhase(); });
}

}  // namespace eng::detail
