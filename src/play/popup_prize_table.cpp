/*
 * Reuses the inherited layout under its own template name; the root stays inactive until
 * BuildLayout has bound the derived component's fields.
 */
#include "play/popup_prize_table.h"

#include "engine/ui_builder.h"

eng::Prefab PopupPrizeTable::Template() {
  return eng::Prefab{kTemplateName, [](eng::Transform* parent) {
    eng::GameObject* root = eng::UIBuilder::CreateObject(kTemplateName, parent, eng::UIBuilder::Stretch());
    root->SetActive(false);
    BuildLayout(root, root->AddComponent<PopupPrizeTable>());
    root->SetActive(true);
    return root;
  }};
}
