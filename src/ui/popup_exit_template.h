#pragma once

// The quit confirmation the home screen opens on the back key ("Popup/Popup_Exit").
void RegisterPopupExitPrefab();
