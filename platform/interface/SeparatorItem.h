// BSeparatorItem: a line between groups of menu items; it cannot be picked.
#ifndef PLATFORM_INTERFACE_SEPARATOR_ITEM_H
#define PLATFORM_INTERFACE_SEPARATOR_ITEM_H

#include "platform/interface/MenuItem.h"

class BSeparatorItem : public BMenuItem {
 public:
  BSeparatorItem();
  ~BSeparatorItem() override;
  // Always disabled.
  void SetEnabled(bool enabled) override;
  bool IsSeparator() const override { return true; }
};

#endif  // PLATFORM_INTERFACE_SEPARATOR_ITEM_H
