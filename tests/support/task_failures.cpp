// Every test binary links this: an exception that escapes a task fails the test that ran it,
// instead of leaving one log line behind a passing test.
#include <gtest/gtest.h>

#include "engine/task.h"

namespace {
[[maybe_unused]] const bool kInstalled = [] {
  eng::SetTaskFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
  return true;
}();
}  // namespace
