# platform_add_resources(TARGET DEFINITION)
#
# Compiles the resource definition DEFINITION (relative to the calling
# folder, syntax in platform/resources/README.md) with rsrc-compile at build
# time and embeds the result in TARGET's executable, in the section
# .platform_rsrc, where BResources finds it. Rebuilds when the definition or
# any file it reads changes.

function(platform_add_resources target definition)
  get_filename_component(definition "${definition}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(PLATFORM_RESOURCES_TARGET ${target})
  set(PLATFORM_RESOURCES_BLOB "${CMAKE_CURRENT_BINARY_DIR}/${target}.rsrc")
  set(embed "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.c")

  add_custom_command(
    OUTPUT "${PLATFORM_RESOURCES_BLOB}"
    COMMAND rsrc-compile "${definition}" "${PLATFORM_RESOURCES_BLOB}"
            --depfile "${PLATFORM_RESOURCES_BLOB}.d"
    DEPENDS rsrc-compile "${definition}"
    DEPFILE "${PLATFORM_RESOURCES_BLOB}.d"
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResources.c.in" "${embed}" @ONLY)
  set_source_files_properties("${embed}" PROPERTIES OBJECT_DEPENDS "${PLATFORM_RESOURCES_BLOB}")
  target_sources(${target} PRIVATE "${embed}")
endfunction()
