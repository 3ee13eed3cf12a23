# What `cmake --install` puts under the prefix, and the Debian package made
# from the same rules (cpack -G DEB). Included from the top-level list.
include(GNUInstallDirs)
# Installing and packaging take what is built (the game, as scripts/package.sh
# builds it) instead of building every test and tool first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VERMINA_APP_ID net.verminasaga.VerminaSaga)
# Addresses the game does not have yet stay out of the metainfo and the
# package unless a distributor sets them.
set(VERMINA_HOMEPAGE "" CACHE STRING "Home page named in the metainfo file and the package (none when empty)")
set(VERMINA_SCREENSHOTS_URL "" CACHE STRING
    "Address under which docs/screenshots/*.png are published, for the metainfo (none when empty)")
# The package's maintainer is the person who makes it: VERMINA_MAINTAINER
# ("Name <address>"), or else DEBFULLNAME and DEBEMAIL as Debian's own tools
# read them, at packaging time (cmake/deb_maintainer.cmake).
set(VERMINA_MAINTAINER "" CACHE STRING "Maintainer named in the Debian package (see data/install.cmake)")

set(VERMINA_METAINFO_URLS "")
if(VERMINA_HOMEPAGE)
  string(APPEND VERMINA_METAINFO_URLS "  <url type=\"homepage\">${VERMINA_HOMEPAGE}</url>\n")
endif()
if(VERMINA_SCREENSHOTS_URL)
  string(APPEND VERMINA_METAINFO_URLS "  <screenshots>\n")
  foreach(shot "title:The title screen" "battle:A battle against the slimes" "shop:The shop"
               "pause:The pause overlay" "ending:The ending")
    string(REPLACE ":" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    set(type "")
    if(name STREQUAL "title")
      set(type " type=\"default\"")
    endif()
    string(APPEND VERMINA_METAINFO_URLS "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
           "      <image>${VERMINA_SCREENSHOTS_URL}/${name}.png</image>\n    </screenshot>\n")
  endforeach()
  string(APPEND VERMINA_METAINFO_URLS "  </screenshots>\n")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/${VERMINA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VERMINA_APP_ID}.metainfo.xml @ONLY)

# The folders (games/, share/games/vermina-saga/) are set in the top-level list.
install(TARGETS vermina RUNTIME DESTINATION ${VERMINA_INSTALL_BINDIR})
# The 22 pictures and 14 sounds, found relative to the binary (src/platform/posix/folders.cpp).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/gazou ${CMAKE_SOURCE_DIR}/music
        DESTINATION ${VERMINA_INSTALL_DATADIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VERMINA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${VERMINA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Our licence, under the name Debian gives it. The font (IPAGothic) is not
# shipped: the system's fonts-ipafont-gothic provides it, with its licence.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vermina-saga
        RENAME copyright)

# The manual page, vermina(6), from its scdoc source; compressed as Debian
# installs manual pages. `cmake --build . --target vermina vermina_manual`
# makes all that installing takes.
if(NOT WIN32)
  find_program(SCDOC scdoc REQUIRED)
  set(manual ${CMAKE_BINARY_DIR}/vermina.6.gz)
  add_custom_command(OUTPUT ${manual}
    COMMAND ${SCDOC} < ${CMAKE_CURRENT_LIST_DIR}/vermina.6.scd > vermina.6
    COMMAND gzip -9nf vermina.6
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/vermina.6.scd
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Manual page vermina(6)" VERBATIM)
  add_custom_target(vermina_manual ALL DEPENDS ${manual})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vermina-saga)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vermina Saga developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2-D action game: guard the castle against waves of slimes")
set(CPACK_PACKAGE_DESCRIPTION "ヴェルミナサーガ (Vermina Saga) is a small single-player action game in
Japanese. A hero guards a castle against slimes that walk across a grass
field; slain slimes pay money for upgrades in the shop. Keyboard or gamepad,
in a window or full screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
if(VERMINA_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VERMINA_HOMEPAGE}")
endif()
# The libraries come from dpkg-shlibdeps; the font is found at run time by
# fontconfig, which no linker sees, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# Decided when the package is made: the maintainer (from the packager's
# environment), then the changelog and Debian's stripping of the staged files.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/deb_maintainer.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_finish.cmake)
set(CPACK_VERMINA_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog.in)
set(CPACK_VERMINA_MAINTAINER "${VERMINA_MAINTAINER}")
set(CPACK_VERMINA_STRIP ${CMAKE_STRIP})
set(CPACK_VERMINA_BINDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${VERMINA_INSTALL_BINDIR})
set(CPACK_VERMINA_DOCDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/vermina-saga)
include(CPack)
