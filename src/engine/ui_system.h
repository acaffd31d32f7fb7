#pragma once
// Installs the input, layout and drawing passes into the current engine's frame loop (once per
// engine). Internal to engine/: widgets and Input call it on first use.
namespace eng::detail {
void EnsureUISystem();
}  // namespace eng::detail
