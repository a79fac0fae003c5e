# What `cmake --install` puts under the prefix, laid out as Debian lays out a
# game: the program and its launcher in <prefix>/games, the data files in
# <prefix>/share/games/larvium, the manual in section 6, the desktop entry and
# the hicolor icons where desktops look for them.  larvium-sweep is a tool,
# not a game: it goes to <prefix>/bin with its manual in section 1.  Included
# after the larvium target is declared.
include(GNUInstallDirs)
# Two parts, each a Debian package of its own (cmake/Package.cmake): the game
# (component larvium, the default) and the sweep tool (component sweep).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME larvium)

set(LARVIUM_INSTALL_BINDIR "games" CACHE STRING
    "Where the program and its launcher go, relative to the prefix")
set(LARVIUM_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/larvium" CACHE STRING
    "Where the data files go, relative to the prefix")
foreach(dir LARVIUM_INSTALL_BINDIR LARVIUM_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix, not ${${dir}}")
  endif()
endforeach()

# The program finds the installed data through a path relative to its own
# folder, so a prefix that is moved (or unpacked elsewhere) still works; so
# does larvium-sweep find the installed program (sweep/CMakeLists.txt).
file(RELATIVE_PATH larvium_data_from_program "/${LARVIUM_INSTALL_BINDIR}"
     "/${LARVIUM_INSTALL_DATADIR}")
target_compile_definitions(larvium PRIVATE
                           LARVIUM_DATA_FROM_PROGRAM="${larvium_data_from_program}")
file(RELATIVE_PATH LARVIUM_PROGRAM_FROM_SWEEP "/${CMAKE_INSTALL_BINDIR}"
     "/${LARVIUM_INSTALL_BINDIR}")

install(TARGETS larvium RUNTIME DESTINATION ${LARVIUM_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/dist/larvium-launcher DESTINATION ${LARVIUM_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/Larvium.IDF ${CMAKE_BINARY_DIR}/Larvium.IMG
        DESTINATION ${LARVIUM_INSTALL_DATADIR})
foreach(size ${LARVIUM_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/larvium-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME larvium.png)
endforeach()

# The manual page, compressed as Debian ships them (-n: no name or time in
# the header, so the same page gives the same bytes).
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/larvium.6.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/larvium.6 > ${CMAKE_BINARY_DIR}/larvium.6.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/larvium.6
  COMMENT "Compressing the manual page")
add_custom_target(larvium_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/larvium.6.gz)
# The launcher is described on the same page.
file(CREATE_LINK larvium.6.gz ${CMAKE_BINARY_DIR}/larvium-launcher.6.gz SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/larvium.6.gz ${CMAKE_BINARY_DIR}/larvium-launcher.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/larvium-sweep.1.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/larvium-sweep.1 > ${CMAKE_BINARY_DIR}/larvium-sweep.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/larvium-sweep.1
  COMMENT "Compressing the sweep tool's manual page")
add_custom_target(larvium_sweep_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/larvium-sweep.1.gz)

# The desktop entry names its launcher by absolute path (desktops do not all
# search the games folder), so it is written when installing, for the prefix
# being installed into (written first in a folder of that install's own, so
# installs into two prefixes at once do not mix their entries).
install(CODE "
  set(launcher \"\${CMAKE_INSTALL_PREFIX}/${LARVIUM_INSTALL_BINDIR}/larvium-launcher\")
  string(MD5 staging \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(staging \"${CMAKE_BINARY_DIR}/install-time/\${staging}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/dist/larvium.desktop.in\"
                 \"\${staging}/larvium.desktop\" @ONLY)
  file(INSTALL \"\${staging}/larvium.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  file(REMOVE_RECURSE \"\${staging}\")
")

# The batch runner, when this tree has it, with its manual page.  Looked for
# once every folder has been read, whatever order they come in.
function(larvium_install_sweep)
  if(TARGET larvium-sweep)
    get_target_property(type larvium-sweep TYPE)
    if(type STREQUAL "EXECUTABLE")
      install(TARGETS larvium-sweep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sweep)
      install(FILES ${CMAKE_BINARY_DIR}/larvium-sweep.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
              COMPONENT sweep)
    else()
      message(WARNING "larvium-sweep is not an executable target; install it by hand here")
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL larvium_install_sweep)
