#pragma once
// Puts the store into the scenes that sell: the home screen's page 0 (StoreHome) and the popup
// "store" of the home, play and board-carousel scenes. Run each right after its scene is built.
void AddStoreToHomeScene();
void AddStoreToPlayScene();
void AddStoreToBoardsScene();
