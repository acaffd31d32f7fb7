/*
 * A single-line text box that edits at the end of its text. Gaining selection or a left click
 * focuses it, and while focused Update takes typed text, backspace and enter from Input. Every
 * text change goes through Apply, which filters it, updates the visible text and placeholder, and
 * notifies listeners if asked. Losing selection, being disabled or no longer interactable, or
 * enter ends the editing.
 */
#include "engine/input_field.h"

#include "engine/font.h"
#include "engine/input.h"
#include "engine/time.h"

namespace eng {

void InputField::Awake() {
  Selectable::Awake();
  transition = Transition::None;
  // The caret is a thin image beside the text, shown only while focused.
  GameObject* c = GameObject::CreateUI("Caret", transform());
  auto* rt = c->rectTransform();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {float(caretWidth), 10};
  caret_ = c->AddComponent<Image>();
  caret_->raycastTarget = false;
  caret_->color = caretColor;
  c->SetActive(false);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (focused_) DeactivateInputField();
}

// Filters by code point, and the limit counts code points too, not bytes. A minus is accepted only
// as the first kept character, so for integers "1-2a" becomes "12".
std::string InputField::Sanitize(const std::string& in) const {
  std::u32string out;
  for (char32_t c : DecodeUtf8(in)) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD) continue;  // no control codes
    if (contentType == ContentType::IntegerNumber && !(c >= '0' && c <= '9') && !(c == '-' && out.empty())) continue;
    if (contentType == ContentType::Alphanumeric && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
      continue;
    out.push_back(c);
  }
  if (characterLimit > 0 && int(out.size()) > characterLimit) out.resize(size_t(characterLimit));
  return EncodeUtf8(out);
}

void InputField::SetText(const std::string& t) { Apply(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Apply(t, false); }

// The new text is stored and shown before listeners run, so they can read it back. Text that is
// unchanged after filtering notifies nobody.
void InputField::Apply(const std::string& t, bool notify) {
  std::string s = Sanitize(t);
  bool changed = s != text_;
  text_ = s;
  Refresh();
  if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* tc = textComponent.get()) {
    tc->text = text_;
    tc->richText = false;  // what the player types is never markup
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (EventSystem::currentSelectedGameObject() != gameObject()) EventSystem::SetSelectedGameObject(gameObject());
  // If selecting above already called OnSelect, that nested call has done the focusing and this
  // one stops here.
  if (focused_) return;
  focused_ = true;
  blink_ = 0;
  Input::SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so a nested call through OnDeselect returns at once and onEndEdit fires only
  // once.
  focused_ = false;
  Input::SetTextInputActive(false);
  if (caret_) caret_->gameObject()->SetActive(false);
  if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  ActivateInputField();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string typed = Input::inputString();
  if (!typed.empty()) Apply(text_ + typed, true);
  if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
    // Decoded so that backspace removes a whole character code, not one byte of a longer UTF-8
    // sequence.
    std::u32string u = DecodeUtf8(text_);
    u.pop_back();
    Apply(EncodeUtf8(u), true);
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    // Returning right after this keeps the caret code below from showing the caret again.
    DeactivateInputField();
    return;
  }
  // Caret after the last character, blinking.
  blink_ += Time::unscaledDeltaTime();
  if (caret_ && textComponent) {
    // A rate of 2 gives a cycle of 0.5 s with the caret shown for the first 0.25 s. A rate of 0 or
    // less keeps it on.
    bool on = caretBlinkRate <= 0 || std::fmod(blink_, 1.f / caretBlinkRate) < 0.5f / caretBlinkRate;
    GameObject* cg = caret_->gameObject();
    if (cg->activeSelf() != on) cg->SetActive(on);
    Vector2 local = textComponent->EndOfTextPosition();
    // The text may have its own position and scale, so the point goes through world space into
    // this field's space.
    Vector2 world = textComponent->transform()->TransformPoint(local);
    Vector2 mine = transform()->InverseTransformPoint(world);
    auto* rt = cg->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // Anchored at the centre of this rect: convert the local point to an offset from it.
    Rect r = rectTransform()->rect();
    // Half the caret width plus 2 puts its left edge 2 units past the text, as the pivot is in the
    // middle.
    rt->anchoredPosition = {mine.x - r.center().x + caretWidth * 0.5f + 2, mine.y - r.center().y};
    rt->sizeDelta = {float(caretWidth), textComponent->fontSize * 1.1f};
    caret_->color = caretColor;
  }
}

}  // namespace eng
