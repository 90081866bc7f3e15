# Installing (cmake --install) and the Debian package (cpack): the programs, the game's files
# under share/milteq, the menu entry and icons. Saves and settings of an installed game live in
# the user's data folder, never under the install prefix.
include(GNUInstallDirs)

set(MILTEQ_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/milteq)

# The programs find the installed files from their own place, wherever the prefix is.
file(RELATIVE_PATH MILTEQ_DATA_FROM_PROGRAM /${CMAKE_INSTALL_BINDIR} /${MILTEQ_INSTALL_DATADIR})
foreach(program milteq milteq-headless)
  target_compile_definitions(${program} PRIVATE MILTEQ_DATA_FROM_PROGRAM="${MILTEQ_DATA_FROM_PROGRAM}")
endforeach()

# The icon, drawn from the player's own sprite sheet: desktop sizes and the window's own.
set(MILTEQ_ICON_DIR ${CMAKE_BINARY_DIR}/desktop)
set(MILTEQ_ICON_SIZES 64 128 256)
set(MILTEQ_ICONS)
foreach(size ${MILTEQ_ICON_SIZES})
  list(APPEND MILTEQ_ICONS ${MILTEQ_ICON_DIR}/milteq-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${MILTEQ_ICONS} ${MILTEQ_GAME_DIR}/milteq.png
  COMMAND ${MILTEQ_PYTHON} ${CMAKE_SOURCE_DIR}/tools/desktop/make_icon.py
          ${MILTEQ_GAME_DIR}/data/pat_player_RGB.png ${MILTEQ_ICON_DIR} ${MILTEQ_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E copy ${MILTEQ_ICON_DIR}/milteq-64.png ${MILTEQ_GAME_DIR}/milteq.png
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/desktop/make_icon.py ${MILTEQ_GAME_DIR}/data/pat_player_RGB.png
  COMMENT "Drawing the game's icon"
  VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${MILTEQ_ICONS} ${MILTEQ_GAME_DIR}/milteq.png)
# The player's sheet is made by the assets target: after it, so the two never draw it at once.
add_dependencies(desktop_icons assets)
if(MILTEQ_ASSETS)
  add_dependencies(milteq desktop_icons)   # the window shows the same icon
endif()

install(TARGETS milteq milteq-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game folder without its save/ (an installed game saves in the user's folder).
install(DIRECTORY ${MILTEQ_GAME_DIR}/data ${MILTEQ_GAME_DIR}/sound ${MILTEQ_GAME_DIR}/map
                  ${MILTEQ_GAME_DIR}/text ${MILTEQ_GAME_DIR}/font
        DESTINATION ${MILTEQ_INSTALL_DATADIR})
install(FILES ${MILTEQ_GAME_DIR}/milteq.png DESTINATION ${MILTEQ_INSTALL_DATADIR})
# The font travels with its licence.
set(MILTEQ_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright)
if(EXISTS ${MILTEQ_FONT_LICENCE})
  install(FILES ${MILTEQ_FONT_LICENCE} DESTINATION ${MILTEQ_INSTALL_DATADIR}/font RENAME COPYING)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/tools/desktop/milteq.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${MILTEQ_ICON_SIZES})
  install(FILES ${MILTEQ_ICON_DIR}/milteq-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME milteq.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the Debian package: cpack in the build folder writes milteq_VERSION_ARCH.deb ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME milteq)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "milteq")
set(CPACK_PACKAGE_CONTACT "milteq developers <milteq@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view action-puzzle platformer through a tower of floors")
set(CPACK_PACKAGE_DESCRIPTION "A young witch climbs a trial tower of tile-map floors against the \
clock of every floor, turning enemies into blocks, knocking them away and burning through walls \
with three magic shots.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are the packages of the libraries the programs link (SDL2 and its image,
# mixer and font parts, PhysicsFS, the C and C++ runtimes), as dpkg-shlibdeps finds them; the
# font is shipped.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# A test installs into a temporary prefix and plays the installed game from elsewhere.
if(MILTEQ_TESTS)
  add_test(NAME Install.TheInstalledGameFindsItsFilesAndSavesInTheUserFolder
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.TheInstalledGameFindsItsFilesAndSavesInTheUserFolder PROPERTIES TIMEOUT 600)
endif()
