# The Debian package the self-updater installs: the program, its desktop entry and its icons in the
# hicolor sizes, built by `cpack -G DEB` (scripts/package). Dependencies come from dpkg-shlibdeps, so the
# package asks for exactly the libraries the program links.

include(GNUInstallDirs)
# Installing (and so packaging) takes what is built: the package needs only the program, not the test
# suites and benchmarks that building everything would compile first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS paceloom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES config/paceloom.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(icon IN ITEMS "32x32.png:32x32" "128x128.png:128x128" "128x128@2x.png:256x256")
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 file)
  list(GET icon 1 size)
  install(FILES config/icons/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME paceloom.png)
endforeach()

string(REGEX MATCH "^https://[^/]+" PACELOOM_HOMEPAGE "${PACELOOM_SUPPORT_URL}")

# Every Debian package carries its copyright statement and its changelog (gzipped; changelog.gz, as the
# package is native) in /usr/share/doc/<package>, the changelog made from the program's own at build time,
# and a manual page for each program.
set(PACELOOM_MAINTAINER "Paceloom <${PACELOOM_FEEDBACK_ADDRESS}>")
configure_file(config/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
set(PACELOOM_CHANGELOG ${CMAKE_SOURCE_DIR}/ui/shell/updates/changelog.md)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PACELOOM_CHANGELOG} "-DMAINTAINER=${PACELOOM_MAINTAINER}"
          -DOUTPUT=${CMAKE_BINARY_DIR}/debian/changelog.gz -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${PACELOOM_CHANGELOG} ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  COMMENT "Writing the Debian changelog"
  VERBATIM)
# -n: no name or time stamp in the gzip header, so the same page always gives the same bytes.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/paceloom.1.gz
  COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${CMAKE_SOURCE_DIR}/config/paceloom.1
          ${CMAKE_BINARY_DIR}/debian/paceloom.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/config/paceloom.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(debian_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz
                                          ${CMAKE_BINARY_DIR}/debian/paceloom.1.gz)
add_dependencies(paceloom debian_docs)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/debian/paceloom.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME paceloom)
set(CPACK_PACKAGE_VENDOR Paceloom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PACELOOM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Offline training planner and training log for endurance athletes")
# Lines of the long description, each indented by one blank in the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Plan a season of races, goals and training blocks, work week by week with"
    "structured sessions at pace zones, and compare the plan with what you did:"
    "activities and daily health from Garmin Connect, a Strava bulk export or"
    "FIT, GPX and TCX files. Everything stays on your machine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PACELOOM_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# Lists the package's files and checks its control fields, and signs it with a throw-away key through the
# release helper; only where the Debian and minisign tools are at hand. Its patience is the suite's own
# (scripts/test), sized for a shared machine, as every native test's is.
find_program(DPKG_DEB dpkg-deb)
find_program(MINISIGN minisign)
if(DPKG_DEB AND MINISIGN)
  add_test(NAME debian_package
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/check_package ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
endif()
