# The controls, menus, scroll bars and alerts of the interface kit.
target_sources(platform_interface PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Alert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlertView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuShortcut.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModalWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUpMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RadioButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepeatTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeparatorItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextInput.cpp)
