# desktop_tests: Main's resources as built.
if(TARGET Main)
  add_executable(desktop_tests MainResourcesTest.cpp)
  target_link_libraries(desktop_tests PRIVATE platform_resources display_test_support
    GTest::gtest_main)
  target_include_directories(desktop_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(desktop_tests PRIVATE
    MAIN_PROGRAM="$<TARGET_FILE:Main>"
    RSRC_TOOL="$<TARGET_FILE:rsrc>")
  add_dependencies(desktop_tests Main rsrc)
  gtest_discover_tests(desktop_tests TEST_PREFIX "desktop.")
endif()
