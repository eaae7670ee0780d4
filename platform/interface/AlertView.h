// The background of a BAlert: the icon strip with the alert type's icon,
// drawn from vector shapes, and the alert's text wrapped into lines.
#ifndef PLATFORM_INTERFACE_ALERT_VIEW_H
#define PLATFORM_INTERFACE_ALERT_VIEW_H

#include <string>
#include <vector>

#include "platform/interface/Alert.h"

namespace interface_private {

class AlertView : public BView {
 public:
  AlertView(BRect frame, alert_type type, const std::string &text);
  ~AlertView() override;

  // Breaks the text into lines no wider than `width` (at spaces where it
  // can, inside a word where it must) and returns the height they need.
  float WrapText(float width);

  // Where the text starts, and the icon strip's width.
  static float TextLeft(alert_type type);

  void Draw(BRect updateRect) override;

 private:
  void DrawIcon(BRect frame);

  alert_type fType;
  std::string fText;
  std::vector<std::string> fLines;
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_ALERT_VIEW_H
