# The install step and the Debian package (CPack's DEB generator). `cmake --install BUILD`
# puts, under the prefix:
#
#   bin/haulwright                                 the game
#   share/haulwright/content/                      its scenes, templates and assets
#   share/applications/haulwright.desktop          the menu entry
#   share/metainfo/haulwright.metainfo.xml         the software centres' description
#   share/icons/hicolor/{16x16..512x512,scalable}/apps/haulwright.{png,svg}
#   share/man/man6/haulwright.6.gz                 the manual page
#   share/doc/haulwright/copyright
#
# The executable finds the content from where it is (app/ContentFolder.h), so the tree works
# under any prefix, and from a package. `cmake --build BUILD --target package` makes
# BUILD/packages/haulwright_VERSION-1_ARCH.deb: installed under /usr, the executable stripped,
# the libraries it links found by dpkg-shlibdeps (dpkg-dev), the font package added.
include(GNUInstallDirs)

set(HW_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(HW_PACKAGING_BUILD ${CMAKE_BINARY_DIR}/packaging)
configure_file(${HW_PACKAGING_DIR}/haulwright.metainfo.xml.in
               ${HW_PACKAGING_BUILD}/haulwright.metainfo.xml @ONLY)
configure_file(${HW_PACKAGING_DIR}/haulwright.6.in ${HW_PACKAGING_BUILD}/haulwright.6 @ONLY)
# Debian keeps manual pages compressed, without a time stamp in the gzip header (-n).
add_custom_command(OUTPUT ${HW_PACKAGING_BUILD}/haulwright.6.gz
  COMMAND gzip -9 -n -c ${HW_PACKAGING_BUILD}/haulwright.6 > ${HW_PACKAGING_BUILD}/haulwright.6.gz
  DEPENDS ${HW_PACKAGING_DIR}/haulwright.6.in VERBATIM)
add_custom_target(hw_manual ALL DEPENDS ${HW_PACKAGING_BUILD}/haulwright.6.gz)

install(TARGETS haulwright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/haulwright/content)
install(FILES ${HW_PACKAGING_DIR}/haulwright.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HW_PACKAGING_BUILD}/haulwright.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${HW_PACKAGING_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${HW_PACKAGING_BUILD}/haulwright.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${HW_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(HW_PACKAGE_MAINTAINER "Haulwright maintainers <maintainers@haulwright.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME haulwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Haulwright developers")
set(CPACK_PACKAGE_CONTACT ${HW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D driving-and-building game")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HW_PACKAGE_MAINTAINER})
# the long description under the summary; CPack indents it and marks the empty line
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Steer a truck with a spinning blade: cut trees and break rocks, stack the logs\n"
  "and stones on the trailers, and haul them to construction sites, factories,\n"
  "the upgrade station and the ship. Every site complete wins the level.\n"
  "\n"
  "Plays with the mouse, a touch screen, the keyboard or a gamepad.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# the shared libraries from dpkg-shlibdeps; the text's font is read at run time
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Mesa's drivers draw the window on most machines
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
