/*
 * Enabling sets the time scale to 0; disabling sets it to 1, whatever it was before.
 */
#include "board/pause.h"

#include "engine/time.h"

void Pause::OnEnable() { eng::Time::SetTimeScale(0.f); }

void Pause::OnDisable() { eng::Time::SetTimeScale(1.f); }
