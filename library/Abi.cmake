# The shared library's ABI is held against the committed baseline
# AVLDupTree.abi (scripts/library-abi.sh says what it covers).  The test
# LibraryAbi (tests/install) compares the built library with it; the target
# avldup_tree_abi_baseline writes a new baseline after an ABI change made on
# purpose.
set(AVLDUP_TREE_ABI_BASELINE ${CMAKE_CURRENT_SOURCE_DIR}/AVLDupTree.abi)
set(AVLDUP_TREE_ABI_HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/AVLDupTree.h ${AVLDUP_TREE_KERNEL_HEADERS})
set(AVLDUP_TREE_ABI_COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/library-abi.sh)
set(AVLDUP_TREE_ABI_ARGUMENTS
  $<TARGET_FILE:avldup_tree_shared> ${AVLDUP_TREE_ABI_BASELINE} ${PROJECT_SOURCE_DIR}
  ${AVLDUP_TREE_ABI_HEADERS})

add_custom_target(avldup_tree_abi_baseline
  COMMAND ${AVLDUP_TREE_ABI_COMMAND} write ${AVLDUP_TREE_ABI_ARGUMENTS}
  DEPENDS avldup_tree_shared VERBATIM)

# The test's arguments, for tests/install.
set_property(TARGET avldup_tree_shared PROPERTY AVLDUP_TREE_ABI_CHECK
  ${AVLDUP_TREE_ABI_COMMAND} check ${AVLDUP_TREE_ABI_ARGUMENTS})
