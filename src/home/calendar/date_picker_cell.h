/*
 * Separates what the calendar body asks of a day cell from how the cell is drawn. DatePickerCell
 * is the interface the body fills and reads, StandardDatePickerCell draws it with a text and two
 * images, and CellAddon sits on the same object and sends taps back by index. A month fill uses
 * the SetInitialSettings family first; the single setters are for changes after that.
 */
#pragma once
// One day of the calendar grid or of its week-day row: background, marker and text, painted in
// the standard, after-today or completed look. Later state changes glide the background.
#include <cstdint>
#include <string>

#include "engine/date_time.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"

// The body holds its cells through this type, so the cell template can supply another way of
// drawing them.
class DatePickerCell : public eng::Component {
 public:
  virtual eng::Color MarkerColor() const = 0;
  virtual void SetMarkerColor(eng::Color c) = 0;
  virtual bool CellSelected() const = 0;
  virtual void SetCellSelected(bool v) = 0;
  virtual bool CellEnabled() const = 0;
  virtual void SetCellEnabled(bool v) = 0;
  virtual eng::DateTime DayValue() const = 0;
  virtual void SetDayValue(const eng::DateTime& d) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetText_DayName(const std::string& text) = 0;
  // These three set both flags in one step and paint without a glide, so a page turn does not fade
  // from the old month.
  virtual void SetInitialSettings(bool enabled, bool selected) = 0;
  virtual void SetInitialSettings_AfterToday(bool enabled, bool selected) = 0;
  virtual void SetInitialSettings_Completed(bool enabled, bool selected) = 0;
};

class StandardDatePickerCell : public DatePickerCell {
 public:
  static constexpr eng::Color kAfterTodayText{0.5f, 0.5f, 0.5f, 1};
  static constexpr eng::Color kCompletedColor{0, 1, 0, 1};

  // Each of the three may be unset; painting skips the missing ones.
  eng::Ref<eng::Text> TextItem;
  eng::Ref<eng::Image> Mark;
  eng::Ref<eng::Image> Background;
  int TextSize = 14;
  eng::FontStyle FontStyle = eng::FontStyle::Normal;
  // Applied by SetText_DayName alone; a later paint replaces it with a state colour.
  eng::Color DayNameTextColor = eng::Color::black();
  eng::Color EnabledTextColor = eng::Color::black(), SelectedTextColor = eng::Color::white(),
             DisabledTextColor{0.6f, 0.6f, 0.6f, 1};
  eng::Color MarkSelectedColor = eng::Color::clear();
  eng::Color SelectedBackgroundColor = eng::Color::black(), EnabledBackgroundColor = eng::Color::white(),
             DisabledBackgroundColor = eng::Color::white();
  // Colour distance covered per second; a negative value switches the glide off.
  float SlideSpeed = 0.9f;
  // End colour of the last glide started; it matters only while glide_ is set.
  eng::Color TargetColor;

  eng::Color MarkerColor() const override { return MarkSelectedColor; }
  void SetMarkerColor(eng::Color c) override;
  bool CellSelected() const override { return mSelected; }
  void SetCellSelected(bool v) override;
  bool CellEnabled() const override { return mEnabled; }
  void SetCellEnabled(bool v) override;
  eng::DateTime DayValue() const override { return mDayValue; }
  void SetDayValue(const eng::DateTime& d) override { mDayValue = d; }
  void SetText(const std::string& text) override;
  void SetText_DayName(const std::string& text) override;
  void SetInitialSettings(bool enabled, bool selected) override;
  void SetInitialSettings_AfterToday(bool enabled, bool selected) override;
  void SetInitialSettings_Completed(bool enabled, bool selected) override;
  void CopyFrom(const StandardDatePickerCell& cell);
  static bool CompareColor(eng::Color a, eng::Color b, float margin);

  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  enum class Look { Standard, AfterToday, Completed };
  void Paint(Look look, bool atOnce);
  void GlideTo(eng::Color target);
  eng::Task Glide(eng::Color target);

  bool mSelected = false;
  bool mEnabled = true;
  eng::DateTime mDayValue;
  // Handle of the running glide; 0 means none.
  uint64_t glide_ = 0;
};

class DatePickerContent;

// Relays a tap on its cell to the calendar body; the tap is taken on pointer down.
class CellAddon : public eng::Component, public eng::IPointerDownHandler {
 public:
  eng::Ref<DatePickerContent> mParent;
  // Row times 7 plus column; the body checks the range when the tap arrives.
  int mChildIndex = 0;
  void SetParent(DatePickerContent* parent, int index);
  void OnPointerDown(eng::PointerEventData& e) override;
  bool WantsUpdate() const override { return false; }
};
