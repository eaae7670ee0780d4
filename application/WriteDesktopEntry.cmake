# Run by cmake --install: writes Main's desktop entry from its template into
# the prefix's applications folder, with the installed program's full path
# in the Exec key. Expects MAIN_DESKTOP_TEMPLATE, MAIN_DESKTOP_ID,
# MAIN_WINDOW_CLASS, MAIN_INSTALL_BINDIR and MAIN_INSTALL_DATADIR;
# CMAKE_INSTALL_PREFIX is the prefix installed to, DESTDIR the staging root.
function(main_installed_path folder result)
  if(IS_ABSOLUTE "${folder}")
    set(${result} "${folder}" PARENT_SCOPE)
  else()
    set(${result} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()

main_installed_path("${MAIN_INSTALL_BINDIR}" bindir)
main_installed_path("${MAIN_INSTALL_DATADIR}" datadir)

# The Exec key takes the path in double quotes, inside which ", `, $ and \
# are escaped with a backslash; as in every string value of the entry, each
# backslash is then written twice; a % is written twice, so that it is not
# read as a field code.
set(quoted "${bindir}/Main")
string(REPLACE [[\]] [[\\]] quoted "${quoted}")
string(REPLACE [["]] [[\"]] quoted "${quoted}")
string(REPLACE [[`]] [[\`]] quoted "${quoted}")
string(REPLACE [[$]] [[\$]] quoted "${quoted}")
string(REPLACE [[\]] [[\\]] quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(MAIN_DESKTOP_EXEC "\"${quoted}\"")

set(entry "$ENV{DESTDIR}${datadir}/applications/${MAIN_DESKTOP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${MAIN_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
