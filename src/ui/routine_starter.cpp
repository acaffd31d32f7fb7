/*
 * Runs a coroutine on an object created just for it, which is destroyed once the routine has
 * finished.
 */
#include "ui/routine_starter.h"

namespace Kvo {

RoutineStarter* RoutineStarter::Start(eng::Task&& routine) {
  eng::GameObject* go = eng::GameObject::Create("routine");
  if (!go) return nullptr;
  auto* starter = go->AddComponent<RoutineStarter>();
  starter->RunRoutine(std::move(routine));
  return starter;
}

void RoutineStarter::RunRoutine(eng::Task&& routine) { StartCoroutine(Wrapper(std::move(routine))); }

// Takes the task by value so that it lives in this coroutine's own frame while it is suspended.
eng::Task RoutineStarter::Wrapper(eng::Task routine) {
  co_await routine;
  eng::Object::Destroy(gameObject());
}

}  // namespace Kvo
