#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

// An asynchronous scene load. Progress stops at 0.9 while activation is held back.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string sceneName;
  uint64_t requestedFrame = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(const std::string& name, Builder build);
  static bool IsRegistered(const std::string& name);
  // Loads at once: destroys what does not survive loads, then builds the new scene.
  static bool LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::string GetActiveSceneName();
  static int GetActiveSceneHandle();
};

}  // namespace eng
