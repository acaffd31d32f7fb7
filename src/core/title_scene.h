#pragma once
// Builds the scene "1_Title": the backdrop, the logo, the loading spinner and the version.
void BuildTitleScene();
