#pragma once
// What the scene loader and the settings store ask of the shared overlay kept across scenes.
// The overlay itself (CommonUI) derives from this; its template must hold it on its root object.
#include <string>

#include "engine/object.h"

class SceneOverlay : public eng::Component {
 public:
  // Draw the overlay with the active scene's main camera.
  virtual void SetCanvasCamera() = 0;
  virtual void SetSortingLayer(const std::string& layerName) = 0;
  // Refresh the coin bar's text from the progress record.
  virtual void RefreshCoinText() = 0;
};
