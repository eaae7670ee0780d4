// The interface kit: windows, views, drawing, fonts and their constants,
// with the support kit's points, rectangles and colours.
#ifndef PLATFORM_INTERFACE_INTERFACE_KIT_H
#define PLATFORM_INTERFACE_INTERFACE_KIT_H

#include "platform/interface/Alert.h"
#include "platform/interface/Button.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/Control.h"
#include "platform/interface/FilePanel.h"
#include "platform/interface/Font.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Patterns.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/RadioButton.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/SeparatorItem.h"
#include "platform/interface/StringView.h"
#include "platform/interface/TextControl.h"
#include "platform/interface/View.h"
#include "platform/interface/ViewPicture.h"
#include "platform/interface/Window.h"
#include "platform/support/SupportKit.h"

#endif  // PLATFORM_INTERFACE_INTERFACE_KIT_H
