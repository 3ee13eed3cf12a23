# What `cmake --install` puts under the prefix, and the Debian package made
# from the same rules (cpack -G DEB). Included from the top-level list.
include(GNUInstallDirs)
# Installing and packaging take what is built (the game, as scripts/package.sh
# builds it) instead of building every test and tool first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VERMINA_APP_ID net.verminasaga.VerminaSaga)
set(VERMINA_HOMEPAGE "https://example.org/vermina-saga" CACHE STRING
    "Home page named in the metainfo file (screenshots are looked up under it)")
set(VERMINA_MAINTAINER "The Vermina Saga developers <vermina-saga@example.org>" CACHE STRING
    "Maintainer named in the Debian package")

configure_file(${CMAKE_CURRENT_LIST_DIR}/${VERMINA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VERMINA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS vermina RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The 22 pictures and 14 sounds, found relative to the binary (src/platform/posix/folders_posix.cpp).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/gazou ${CMAKE_SOURCE_DIR}/music
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vermina-saga)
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
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VERMINA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VERMINA_HOMEPAGE}")
# The libraries come from dpkg-shlibdeps; the font is found at run time by
# fontconfig, which no linker sees, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
