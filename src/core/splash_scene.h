#pragma once
// Builds the scene "0_Splash": the backdrop, the logo and the first-run consent panel.
void BuildSplashScene();
