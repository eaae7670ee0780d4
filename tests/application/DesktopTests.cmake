# desktop_tests: Main's resources as built, and Main installed for the
# desktop (cmake --install into a temporary prefix: the program, its
# desktop entry, its theme icons, its window's class on a private Xvfb
# server), and the picture of Main with a small tree that the README shows.
add_executable(desktop_tests DesktopInstallTest.cpp MainOnScreen.cpp MainResourcesTest.cpp
  SmallTreeScreenshotTest.cpp ContextMenuZoomEndToEndTest.cpp
  FilePanelEndToEndTest.cpp)
target_link_libraries(desktop_tests PRIVATE platform_resources png_test_support
  display_test_support GTest::gtest_main)
target_include_directories(desktop_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(desktop_tests PRIVATE
  MAIN_PROGRAM="$<TARGET_FILE:Main>"
  RSRC_TOOL="$<TARGET_FILE:rsrc>"
  CMAKE_COMMAND="${CMAKE_COMMAND}"
  BUILD_FOLDER="${PROJECT_BINARY_DIR}"
  DESKTOP_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(desktop_tests Main Main_icons rsrc)
# A UTF-8 locale, so that X delivers typed text as UTF-8.
gtest_discover_tests(desktop_tests TEST_PREFIX "desktop."
  PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
