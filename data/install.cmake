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

set(VERMINA_HOMEPAGE_LINE "")
if(VERMINA_HOMEPAGE)
  set(VERMINA_HOMEPAGE_LINE "  <url type=\"homepage\">${VERMINA_HOMEPAGE}</url>\n")
endif()
# The screenshots' block goes when they have no address.
set(metainfo_source ${CMAKE_BINARY_DIR}/data/${VERMINA_APP_ID}.metainfo.xml.in)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${VERMINA_APP_ID}.metainfo.xml.in ${metainfo_source}.configured @ONLY)
file(READ ${metainfo_source}.configured metainfo)
if(NOT VERMINA_SCREENSHOTS_URL)
  string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" metainfo "${metainfo}")
endif()
# Written only when it changes, so a new configuration rebuilds nothing.
file(CONFIGURE OUTPUT ${metainfo_source} CONTENT "${metainfo}" @ONLY)

# The desktop entry and the metainfo are written in Japanese, like the
# game's texts; gettext's msgfmt adds every catalogue's translations, and
# English becomes the untagged default (english_default.awk).
find_program(MSGFMT msgfmt REQUIRED)
find_program(AWK NAMES gawk mawk awk REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS linguas REGEX "^[a-z]")
list(TRANSFORM linguas PREPEND ${CMAKE_SOURCE_DIR}/po/ OUTPUT_VARIABLE catalogue_sources)
list(TRANSFORM catalogue_sources APPEND .po)
# msgfmt --desktop or --xml (mode) turns template into file.
function(vermina_translated_file template mode file)
  add_custom_command(OUTPUT ${file}
    COMMAND ${MSGFMT} --${mode} --template=${template} -d ${CMAKE_SOURCE_DIR}/po -o ${file}.merged
    COMMAND ${AWK} -f ${CMAKE_SOURCE_DIR}/data/english_default.awk ${file}.merged > ${file}
    DEPENDS ${template} ${catalogue_sources} ${CMAKE_SOURCE_DIR}/po/LINGUAS
            ${CMAKE_SOURCE_DIR}/data/english_default.awk
    VERBATIM)
endfunction()
set(desktop_file ${CMAKE_BINARY_DIR}/data/${VERMINA_APP_ID}.desktop)
set(metainfo_file ${CMAKE_BINARY_DIR}/data/${VERMINA_APP_ID}.metainfo.xml)
vermina_translated_file(${CMAKE_CURRENT_LIST_DIR}/${VERMINA_APP_ID}.desktop.in desktop ${desktop_file})
vermina_translated_file(${metainfo_source} xml ${metainfo_file})
add_custom_target(vermina_desktop_files ALL DEPENDS ${desktop_file} ${metainfo_file})

# The folders (games/, share/games/vermina-saga/) are set in the top-level list.
install(TARGETS vermina RUNTIME DESTINATION ${VERMINA_INSTALL_BINDIR})
# The 22 pictures and 14 sounds, found relative to the binary (src/platform/posix/folders.cpp).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/gazou ${CMAKE_SOURCE_DIR}/music
        DESTINATION ${VERMINA_INSTALL_DATADIR})
install(FILES ${desktop_file}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo_file}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Our licence, under the name Debian gives it. The font (IPAGothic) is not
# shipped: the system's fonts-ipafont-gothic provides it, with its licence.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vermina-saga
        RENAME copyright)

# The manual page, vermina(6), from its scdoc source; compressed as Debian
# installs manual pages. `cmake --build . --target vermina vermina_manual
# catalogues vermina_desktop_files` makes all that installing takes.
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
