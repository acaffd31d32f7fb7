/*
 * Builds the title scene's objects in code and hands two of them to its controller. The canvas's
 * children are added back to front: backdrop, logo, spinner, version text. CtrTitle sits on an
 * object of its own and gets the spinner's group and the text only after AddComponent returns, so
 * it can't count on them while it is being added.
 */
#include "core/title_scene.h"

#include "core/brand_art.h"
#include "core/ctr_title.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/ui_builder.h"

namespace {
using UB = eng::UIBuilder;
}

void BuildTitleScene() {
  eng::GameObject* camera = eng::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<eng::Camera>()->backgroundColor = eng::Color::FromRGBA8(0xfb, 0xe3, 0xd8);

  eng::GameObject* canvas = UB::CreateCanvas("Canvas");
  eng::Transform* root = canvas->transform();
  BrandArt::AddBackground(root);
  // The splash's logo, exactly where and as the splash left it: the start is one screen.
  BrandArt::AddLogo(root, 860);

  // The spinner: a soft disc with a turning arc.
  eng::GameObject* spinner = UB::CreateObject("LoadingAnim", root, UB::FromTopLeft(540, 1480, 120, 120));
  auto* spinnerGroup = spinner->AddComponent<eng::CanvasGroup>();
  spinnerGroup->alpha = 0;
  spinnerGroup->blocksRaycasts = false;
  eng::Image* arc = UB::AddImage("Loading", spinner->transform(), UB::Stretch(), eng::Sprite::Get("ring"), BrandArt::Accent());
  arc->type = eng::Image::Type::Filled;
  arc->fillMethod = eng::Image::FillMethod::Radial360;
  arc->fillOrigin = 2;
  arc->fillAmount = 0.7f;
  arc->raycastTarget = false;
  eng::Image* track = UB::AddImage("Track", spinner->transform(), UB::Stretch(), eng::Sprite::Get("ring"),
                                   BrandArt::Accent().WithAlpha(0.18f));
  track->raycastTarget = false;
  // The track was added second; index 0 makes it the first sibling, so the arc is drawn over it.
  track->transform()->SetSiblingIndex(0);
  // Inactive and at alpha 0 as well, so showing the spinner takes two changes.
  spinner->SetActive(false);

  eng::Text* version = UB::AddText("AppVersion", root, UB::FromTopLeft(540, 1840, 700, 60), "", 34, BrandArt::InkSoft());
  version->font = BrandArt::TitleFont();

  eng::GameObject* ctrObject = eng::GameObject::Create("CtrTitle");
  auto* ctr = ctrObject->AddComponent<CtrTitle>();
  ctr->loadingAnim = spinnerGroup;
  ctr->appVersion = version;
}
