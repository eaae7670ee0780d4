# Installing Main on the desktop: the program in bin/, a desktop entry that
# launchers list, that opens pairs files and that window managers match to
# the program's windows by their class, the pairs files' MIME type, and the
# program's two icons in the hicolor theme. The icons
# are converted at build time from the icon resources inside the built
# program (rsrc-icon-png), so the installed pictures are the program's own.
include(GNUInstallDirs)

# Names the desktop entry and the icon files.
set(MAIN_DESKTOP_ID "torvelin.AVLTest")
# The class the SDL backend gives every window of the program: the signature
# the application object is constructed with (not the resources' one).
set(MAIN_WINDOW_CLASS "application/x-vnd.torvelin.AVLTest")

install(TARGETS Main RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The pairs files' type for the shared MIME database (update-mime-database
# builds the database from it); the desktop entry opens files of that type.
install(FILES Main.mime.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
        RENAME "${MAIN_DESKTOP_ID}.xml")

# The icon resources and the theme sizes they are installed at.
set(MAIN_ICON_16_RESOURCE MICN 101)
set(MAIN_ICON_32_RESOURCE ICON 101)

set(main_icons)
foreach(side IN ITEMS 16 32)
  set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${side}x${side}/${MAIN_DESKTOP_ID}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/icons/${side}x${side}"
    COMMAND rsrc-icon-png "$<TARGET_FILE:Main>" ${MAIN_ICON_${side}_RESOURCE} ${side} ${side} "${png}"
    DEPENDS Main rsrc-icon-png
    COMMENT "Writing Main's ${side} x ${side} icon as PNG"
    VERBATIM)
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps")
  list(APPEND main_icons "${png}")
endforeach()
add_custom_target(Main_icons ALL DEPENDS ${main_icons})

# The desktop entry names the installed program by its full path, so that it
# starts whether or not the prefix's bin/ is on PATH. That path is known only
# at install time (cmake --install --prefix), so the entry is written then,
# straight into the prefix.
install(CODE "
  set(MAIN_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/Main.desktop.in\")
  set(MAIN_DESKTOP_ID \"${MAIN_DESKTOP_ID}\")
  set(MAIN_WINDOW_CLASS \"${MAIN_WINDOW_CLASS}\")
  set(MAIN_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(MAIN_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
")
install(SCRIPT WriteDesktopEntry.cmake)
