#pragma once
#include <string>

#include "engine/image.h"
#include "engine/selectable.h"
#include "engine/text.h"
#include "engine/ui_event.h"

namespace eng {

// A one-line text entry: focus on tap, keyboard through the system's text input, a blinking
// caret at the end, Backspace, and Return (or a tap elsewhere) ends the edit.
class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, Alphanumeric };
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // code points; 0 = no limit
  ContentType contentType = ContentType::Standard;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  float caretBlinkRate = 0.85f;
  int caretWidth = 4;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void Awake() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 private:
  std::string Sanitize(const std::string& in) const;
  void Apply(const std::string& t, bool notify);
  void Refresh();
  std::string text_;
  bool focused_ = false;
  float blink_ = 0;
  Ref<Image> caret_;
};

}  // namespace eng
