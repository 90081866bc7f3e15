# Installing (cmake --install) and the Debian package (cpack): the programs, the game's files,
# the manual pages, the menu entry, its icons and the software-centre metadata. Saves and settings
# of an installed game live in the user's data folder, never under the install prefix. The text
# is drawn with the system's IPAGothic: only the portable game folder carries its own copy.
include(GNUInstallDirs)

# The Debian package lays the game out as Debian keeps games: the programs in games/, their files
# in share/games/milteq/, with the Debian changelog and lintian's overrides beside them.
# Otherwise (any prefix): bin/ and share/milteq/.
option(MILTEQ_DEBIAN "Install in the Debian package's layout (games/, share/games/milteq/)" OFF)
if(MILTEQ_DEBIAN)
  set(MILTEQ_INSTALL_BINDIR games)
  set(MILTEQ_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/milteq)
else()
  set(MILTEQ_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(MILTEQ_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/milteq)
endif()

# The programs find the installed files from their own place, wherever the prefix is.
file(RELATIVE_PATH MILTEQ_DATA_FROM_PROGRAM /${MILTEQ_INSTALL_BINDIR} /${MILTEQ_INSTALL_DATADIR})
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

# The manual pages and the Debian changelog, compressed as Debian wants them (-n: no name or
# time stamp inside, so the same page makes the same file).
set(MILTEQ_PAGES milteq.6 milteq-headless.6)
set(MILTEQ_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(MILTEQ_GZIPPED)
foreach(source ${MILTEQ_PAGES} changelog)
  if(source STREQUAL "changelog")
    set(from ${CMAKE_SOURCE_DIR}/tools/debian/changelog)
  else()
    set(from ${CMAKE_SOURCE_DIR}/docs/man/${source})
  endif()
  add_custom_command(
    OUTPUT ${MILTEQ_PACKAGE_DIR}/${source}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${MILTEQ_PACKAGE_DIR}/${source}
    COMMAND gzip -9nf ${MILTEQ_PACKAGE_DIR}/${source}
    DEPENDS ${from}
    VERBATIM)
  list(APPEND MILTEQ_GZIPPED ${MILTEQ_PACKAGE_DIR}/${source}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${MILTEQ_GZIPPED})

install(TARGETS milteq milteq-headless RUNTIME DESTINATION ${MILTEQ_INSTALL_BINDIR})
# The game folder without its save/ (an installed game saves in the user's folder) and without
# font/ (the system's font is used).
install(DIRECTORY ${MILTEQ_GAME_DIR}/data ${MILTEQ_GAME_DIR}/sound ${MILTEQ_GAME_DIR}/map
                  ${MILTEQ_GAME_DIR}/text
        DESTINATION ${MILTEQ_INSTALL_DATADIR})
install(FILES ${MILTEQ_GAME_DIR}/milteq.png DESTINATION ${MILTEQ_INSTALL_DATADIR})
foreach(page ${MILTEQ_PAGES})
  install(FILES ${MILTEQ_PACKAGE_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/tools/desktop/milteq.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/tools/desktop/io.github.milteq.milteq.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${MILTEQ_ICON_SIZES})
  install(FILES ${MILTEQ_ICON_DIR}/milteq-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME milteq.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/tools/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(MILTEQ_DEBIAN)
  install(FILES ${MILTEQ_PACKAGE_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/tools/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME milteq)
endif()

# ---- the Debian package: cpack in the build folder writes milteq_VERSION_ARCH.deb ----
# The version and the maintainer are the latest entry of the Debian changelog.
file(STRINGS ${CMAKE_SOURCE_DIR}/tools/debian/changelog MILTEQ_CHANGELOG_TOP LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/tools/debian/changelog MILTEQ_CHANGELOG_SIGNED REGEX "^ -- ")
list(GET MILTEQ_CHANGELOG_SIGNED 0 MILTEQ_CHANGELOG_SIGNED)
string(REGEX REPLACE "^[^(]*\\(([^)]+)\\).*" "\\1" MILTEQ_PACKAGE_VERSION "${MILTEQ_CHANGELOG_TOP}")
string(REGEX REPLACE "^ -- (.*>)  .*" "\\1" MILTEQ_MAINTAINER "${MILTEQ_CHANGELOG_SIGNED}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/debian/changelog)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME milteq)
set(CPACK_PACKAGE_VERSION ${MILTEQ_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "milteq")
set(CPACK_PACKAGE_CONTACT "${MILTEQ_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view action-puzzle platformer through a tower of floors")
# Lines of the extended description stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "A young witch climbs a trial tower of tile-map floors against the clock of
every floor, turning enemies into blocks, knocking them away and burning
through walls with three magic shots. Keys open treasure boxes, coins buy
abilities in shops, and every door saves the game.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are the packages of the libraries the programs link (SDL2 and its image,
# mixer and font parts, PhysicsFS, the C and C++ runtimes), as dpkg-shlibdeps finds them, and
# the font the text is drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_STRIP_FILES ON)
include(CPack)

# A test installs into a temporary prefix and plays the installed game from elsewhere.
if(MILTEQ_TESTS)
  add_test(NAME Install.TheInstalledGameFindsItsFilesAndSavesInTheUserFolder
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.TheInstalledGameFindsItsFilesAndSavesInTheUserFolder PROPERTIES TIMEOUT 600 LABELS scenario)
endif()
