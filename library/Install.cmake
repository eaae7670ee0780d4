# The tree library as an installable product:
#
#   lib/libAVLDupTree.so.<version> (soname libAVLDupTree.so.<major>) and
#   lib/libAVLDupTree.a, both holding the kernel kit they need;
#   include/AVLDupTree/AVLDupTree.h with the two kernel headers it includes
#   (types and type codes only: the installed headers declare no function
#   the library does not export), so that with the package's flags programs
#   write #include <AVLDupTree.h>; include/AVLDupTree/library/AVLDupTree.h
#   forwards to it for programs written against the first layout;
#   include/AVLDupTree/AVLDupTree.hpp beside it, the header-only C++20 face;
#   lib/cmake/AVLDupTree/: find_package(AVLDupTree CONFIG) gives the targets
#   AVLDupTree::AVLDupTree (shared) and AVLDupTree::AVLDupTreeStatic;
#   lib/pkgconfig/AVLDupTree.pc.
#
# Everything is in the install component "AVLDupTree".  These libraries never
# carry the allocation-failure hook.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(AVLDUP_TREE_VERSION 1.0.0)
set(AVLDUP_TREE_SOVERSION 1)
set(AVLDUP_TREE_INCLUDE_SUBDIR AVLDupTree)
set(AVLDUP_TREE_KERNEL_HEADERS
  ${PROJECT_SOURCE_DIR}/platform/kernel/SupportDefs.h
  ${PROJECT_SOURCE_DIR}/platform/kernel/TypeConstants.h)

find_package(Threads REQUIRED)

foreach(kind shared static)
  string(TOUPPER ${kind} KIND)
  set(target avldup_tree_${kind})
  add_library(${target} ${KIND} ${AVLDUP_TREE_SOURCES} $<TARGET_OBJECTS:platform_kernel_objects>)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${AVLDUP_TREE_INCLUDE_SUBDIR}>)
  target_link_libraries(${target} PRIVATE Threads::Threads)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME AVLDupTree POSITION_INDEPENDENT_CODE ON)
endforeach()
set_target_properties(avldup_tree_shared PROPERTIES
  EXPORT_NAME AVLDupTree VERSION ${AVLDUP_TREE_VERSION} SOVERSION ${AVLDUP_TREE_SOVERSION})
# Only the header's functions leave the shared library, under a version node.
set(AVLDUP_TREE_VERSION_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/AVLDupTree.map)
target_link_options(avldup_tree_shared PRIVATE "LINKER:--version-script=${AVLDUP_TREE_VERSION_SCRIPT}")
set_target_properties(avldup_tree_shared PROPERTIES LINK_DEPENDS ${AVLDUP_TREE_VERSION_SCRIPT})
# A C program linking the static library needs the C++ runtime the kernel
# kit's semaphores use.
set_target_properties(avldup_tree_static PROPERTIES EXPORT_NAME AVLDupTreeStatic)
target_link_libraries(avldup_tree_static INTERFACE $<INSTALL_INTERFACE:stdc++>)

install(TARGETS avldup_tree_shared avldup_tree_static EXPORT AVLDupTreeTargets
  COMPONENT AVLDupTree
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES AVLDupTree.h AVLDupTree.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${AVLDUP_TREE_INCLUDE_SUBDIR}
  COMPONENT AVLDupTree)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/ForwardingHeader/AVLDupTree.h
  "/* The first install layout's name of the header; include <AVLDupTree.h>. */\n"
  "#include \"../AVLDupTree.h\"\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ForwardingHeader/AVLDupTree.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${AVLDUP_TREE_INCLUDE_SUBDIR}/library
  COMPONENT AVLDupTree)
install(FILES ${AVLDUP_TREE_KERNEL_HEADERS}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${AVLDUP_TREE_INCLUDE_SUBDIR}/platform/kernel
  COMPONENT AVLDupTree)

set(AVLDUP_TREE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/AVLDupTree)
install(EXPORT AVLDupTreeTargets NAMESPACE AVLDupTree:: DESTINATION ${AVLDUP_TREE_CMAKE_DIR}
  COMPONENT AVLDupTree)
configure_package_config_file(AVLDupTreeConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/AVLDupTreeConfig.cmake INSTALL_DESTINATION ${AVLDUP_TREE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/AVLDupTreeConfigVersion.cmake
  VERSION ${AVLDUP_TREE_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/AVLDupTreeConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/AVLDupTreeConfigVersion.cmake
  DESTINATION ${AVLDUP_TREE_CMAKE_DIR} COMPONENT AVLDupTree)

# The .pc file finds the prefix from its own place, so that an install with
# `cmake --install --prefix DIR` anywhere is usable as it lands.
file(RELATIVE_PATH AVLDUP_TREE_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" AVLDUP_TREE_PC_TO_PREFIX "${AVLDUP_TREE_PC_TO_PREFIX}")
configure_file(AVLDupTree.pc.in ${CMAKE_CURRENT_BINARY_DIR}/AVLDupTree.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/AVLDupTree.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT AVLDupTree)
include(Abi.cmake)
