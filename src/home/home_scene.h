#pragma once
// Builds the scene "2_Home": the five pages of the bottom menu (store, levels, home, daily
// challenge, records) with the play buttons, the bottom menu and the popup layer, and the
// home controller wired to them.
//
// Object names the flows and scripts rely on: "Btn_Play_Classic", "Btn_Play_Daily",
// "Btn_Play_Journey", "Btn_Play_Classic_Levels", "Btn_Play_Daily_Calendar", "Btn_Chest_Journey",
// "Btn_Tutorial", "Btn_Menu_Store", "Btn_Menu_Levels", "Btn_Menu_Home",
// "Btn_Menu_Calendar", "Btn_Menu_Records"; the pager is "SafeArea/Scroll-Snap".
void BuildHomeScene();
