/*
 * Turns the pager's fractional position into the highlight's place and each tab's lift, scale and
 * colour, keeping no state between calls.
 */
#include "home/bottom_menu_view.h"

#include <algorithm>
#include <cmath>

void BottomMenuView::LateUpdate() {
  if (!pager || tabs.empty()) return;
  const float last = static_cast<float>(tabs.size() - 1);
  const float p = std::clamp(pager->Position(), 0.f, last);
  if (highlight) highlight->anchoredPosition.x = (p + 0.5f) * tabWidth;
  for (size_t i = 0; i < tabs.size(); ++i) {
    // 1 under the highlight, 0 a whole tab away.
    const float w = std::clamp(1.f - std::fabs(p - static_cast<float>(i)), 0.f, 1.f);
    // Smoothstep, flat at both ends. At p = 1.25, tab 1 has w 0.75 and s 0.84, tab 2 w 0.25 and s
    // 0.16.
    const float s = w * w * (3 - 2 * w);
    const Tab& tab = tabs[i];
    if (tab.icon) {
      tab.icon->anchoredPosition.y = iconRestY + iconLift * s;
      const float scale = 1.f + (selectedScale - 1.f) * s;
      tab.icon->SetLocalScale(eng::Vector3(scale, scale, 1));
    }
    const eng::Color c = eng::Color::Lerp(idleColor, selectedColor, s);
    if (tab.iconImage) tab.iconImage->color = c;
    if (tab.label) tab.label->color = c;
  }
}
