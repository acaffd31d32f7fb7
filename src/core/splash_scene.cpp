/*
 * Builds the splash screen in code: camera, canvas, background, logo, the controller and the
 * first-run consent panel. The controller is created before the panel because the panel's buttons
 * call its methods. It then receives the logo and the panel through its fields, with the panel
 * inactive and the logo transparent. Helper functions make the localized labels and the shadowed
 * panel that the consent question is composed of.
 */
#include "core/splash_scene.h"

#include <string>

#include "core/brand_art.h"
#include "core/ctr_splash.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "platform/localized_string.h"

namespace {

using UB = eng::UIBuilder;

// Ties a text to a localization key: the component passes the translated string to the callback,
// which writes it into the label. Returns the same text so that calls can be nested.
eng::Text* Localized(eng::Text* text, const std::string& key) {
  // The component keeps the callback, so it captures a checked reference and not the raw pointer,
  // which could outlive the label.
  eng::Ref<eng::Text> ref(text);
  auto* loc = text->gameObject()->AddComponent<platform::LocalizedString>();
  // The target is set before the key, so a string delivered as soon as the key is known has
  // somewhere to go.
  loc->SetTarget([ref](const std::string& s) { if (ref) ref->text = s; });
  loc->SetKey(key);
  return text;
}

eng::Text* AddLabel(const std::string& name, eng::Transform* parent, const UB::Layout& at, const std::string& key, int size,
                    eng::Color color) {
  // Starts empty; the visible words come from the key through Localized.
  eng::Text* t = UB::AddText(name, parent, at, "", size, color);
  t->font = BrandArt::TitleFont();
  return Localized(t, key);
}

// A rounded panel on a soft shadow.
eng::Image* AddPanel(const std::string& name, eng::Transform* parent, const UB::Layout& at) {
  const eng::Sprite panel = eng::Sprite::Get("rounded_panel");
  // The shadow is a copy of the panel's layout moved by 18 in y, and is added before the panel so
  // that it lies beneath it.
  UB::Layout shadowAt = at;
  shadowAt.position.y -= 18;
  eng::Image* shadow = UB::AddImage(name + "Shadow", parent, shadowAt, panel, eng::Color(0.29f, 0.23f, 0.43f, 0.18f));
  // Slicing keeps the rounded corners at their own size when the sprite is stretched to the
  // panel's size.
  shadow->type = eng::Image::Type::Sliced;
  // The shadow is decoration and must not take touches; the returned panel image keeps its default
  // setting.
  shadow->raycastTarget = false;
  eng::Image* img = UB::AddImage(name, parent, at, panel, eng::Color(1, 1, 1, 0.97f));
  img->type = eng::Image::Type::Sliced;
  return img;
}

// The first-run question: the game measures play and shows the videos the player asks for.
eng::GameObject* BuildConsentPanel(eng::Transform* root, CtrSplash* ctr) {
  eng::GameObject* panelRoot = UB::CreateObject("ConsentSetting", root, UB::Stretch());
  eng::Image* dim = UB::AddImage("Dim", panelRoot->transform(), UB::Stretch(), eng::Sprite::Get("white"),
                                 eng::Color(0.29f, 0.23f, 0.43f, 0.06f));
  dim->raycastTarget = true;  // nothing behind the question takes a touch

  eng::Image* panel = AddPanel("Panel", panelRoot->transform(), UB::FromTopLeft(540, 980, 940, 980));
  eng::Transform* p = panel->transform();

  // A small row of bricks as the panel's emblem.
  const eng::Color colours[] = {eng::Color::FromRGBA8(0xff, 0x9a, 0x5c), eng::Color::FromRGBA8(0x4c, 0xc2, 0xb6),
                                eng::Color::FromRGBA8(0xf2, 0x72, 0x9a)};
  // The middle brick is the centre of the row: (i - 1) gives x offsets of -104, 0 and 104 and
  // tilts of -6, 0 and 6 degrees. With bricks 92 wide, that leaves 12 between neighbours before
  // they are tilted.
  for (int i = 0; i < 3; ++i) {
    eng::Image* brick = UB::AddImage("Emblem", p, UB::Anchored({0.5f, 1.f}, {(i - 1) * 104.f, -110}, {92, 92}),
                                     eng::Sprite::Get("rounded_tile"), colours[i]);
    brick->raycastTarget = false;
    brick->transform()->SetLocalRotation((i - 1) * 6.f);
  }
  AddLabel("Title", p, UB::Anchored({0.5f, 1.f}, {0, -236}, {840, 90}), "Consent_Title_ID", 68, BrandArt::Ink());
  eng::Text* body = AddLabel("Body", p, UB::Anchored({0.5f, 1.f}, {0, -420}, {800, 250}), "Consent_Body_ID", 40,
                             BrandArt::InkSoft());
  // Replaces the title font that AddLabel has just set, since the body is running text.
  body->font = eng::Font::Get("Comfortaa-Regular");
  body->lineSpacing = 1.15f;

  // Terms and privacy, side by side.
  const eng::Sprite none;
  // Builds one underlined text link. The outer lambda captures by reference because it is used
  // only while this function runs; the click handler stays with the button, so it copies its
  // controller reference and the method pointer.
  auto link = [&](const std::string& name, float x, const std::string& key, void (CtrSplash::*click)()) {
    eng::Ref<CtrSplash> self(ctr);
    // With no sprite and a fully transparent colour the button itself is invisible; the player
    // sees only the label and underline added as its children.
    eng::Button* b = UB::AddButton(name, p, UB::Anchored({0.5f, 0.f}, {x, 330}, {380, 80}), none, eng::Color(1, 1, 1, 0), "",
                                   [self, click] { if (self) (self.get()->*click)(); });
    b->transition = eng::Selectable::Transition::Scale;
    AddLabel("Text", b->transform(), UB::Stretch(), key, 36, BrandArt::Accent());
    eng::Image* underline = UB::AddImage("Underline", b->transform(), UB::Anchored({0.5f, 0.f}, {0, 12}, {300, 4}),
                                         eng::Sprite::Get("white"), BrandArt::Accent().WithAlpha(0.5f));
    underline->raycastTarget = false;
  };
  // At 380 wide and centred on -200 and 200, the links span -390 to -10 and 10 to 390, so their
  // touch areas stay 20 apart.
  link("Button_TermsOfService", -200, "Consent_Terms_ID", &CtrSplash::Click_TermsOfService);
  link("Button_PrivacyPolicy", 200, "Consent_Privacy_ID", &CtrSplash::Click_PrivacyPolicy);

  eng::Ref<CtrSplash> self(ctr);
  // The button's own caption is left empty because the localized label below supplies it. The
  // handler tests its reference, so a click after the controller is gone does nothing.
  eng::Button* agree = UB::AddButton("Button_Start_Playing", p, UB::Anchored({0.5f, 0.f}, {0, 200}, {700, 150}),
                                     eng::Sprite::Get("button"), BrandArt::Warm(), "",
                                     [self] { if (self) self->ButtonClick_Start_Playing(); });
  agree->transition = eng::Selectable::Transition::Scale;
  eng::Text* agreeText = AddLabel("Text", agree->transform(), UB::Stretch(0, 0, 0, 8), "Consent_Button_Start_ID", 54,
                                  eng::Color::white());
  agreeText->gameObject()->AddComponent<eng::Shadow>()->effectColor = eng::Color(0.6f, 0.3f, 0.1f, 0.35f);

  // Declining is offered as plain text without a button sprite, in the softer ink colour, below
  // the main button.
  eng::Button* later = UB::AddButton("Button_Not_Now", p, UB::Anchored({0.5f, 0.f}, {0, 76}, {420, 90}), none,
                                     eng::Color(1, 1, 1, 0), "", [self] { if (self) self->ButtonClick_Not_Now(); });
  later->transition = eng::Selectable::Transition::Scale;
  AddLabel("Text", later->transform(), UB::Stretch(), "Consent_Button_NotNow_ID", 40, BrandArt::InkSoft());
  return panelRoot;
}

}  // namespace

// Call it once for a new scene; the objects it creates are not returned, and CtrSplash takes over
// from here.
void BuildSplashScene() {
  eng::GameObject* camera = eng::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<eng::Camera>()->backgroundColor = eng::Color::FromRGBA8(0xfb, 0xe3, 0xd8);

  eng::GameObject* canvas = UB::CreateCanvas("Canvas");
  eng::Transform* root = canvas->transform();
  BrandArt::AddBackground(root);
  // The logo comes back as a canvas group, so one alpha value fades all of its parts together.
  eng::CanvasGroup* logo = BrandArt::AddLogo(root, 860);

  // The controller lives on its own object; its fields are set before its first frame.
  eng::GameObject* ctrObject = eng::GameObject::Create("CtrSplash");
  auto* ctr = ctrObject->AddComponent<CtrSplash>();
  ctr->logoImage = logo;
  eng::GameObject* consent = BuildConsentPanel(root, ctr);
  // Hidden until something activates it; the controller gets the panel through ConsentSetting on
  // the next line.
  consent->SetActive(false);
  ctr->ConsentSetting = consent;
  // The controller's fields arrive after its creation step, so the logo starts hidden here.
  logo->alpha = 0;
}
