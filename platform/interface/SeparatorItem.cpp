// BSeparatorItem: a disabled item drawn as a line.

#include "platform/interface/SeparatorItem.h"

BSeparatorItem::BSeparatorItem() : BMenuItem("", NULL) {
  BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;

void BSeparatorItem::SetEnabled(bool) {}
