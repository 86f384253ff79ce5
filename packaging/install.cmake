# What "make install" puts where (PREFIX and DESTDIR as usual), and the
# Debian package "make deb" builds from the same rules with CPack.
include(GNUInstallDirs)

# The sideways chart's patterns as a file, for the shared data folder: the
# programs look there after the program directory and the data path.
set(KW_SHARED_DATA_BUILD ${CMAKE_BINARY_DIR}/share/kinward)
add_custom_command(
  OUTPUT ${KW_SHARED_DATA_BUILD}/SIDEWAYS.DTA
  COMMAND make_sample --patterns ${KW_SHARED_DATA_BUILD}
  DEPENDS make_sample
  COMMENT "Writing the sideways chart patterns for the shared data folder"
  VERBATIM)
add_custom_target(shared_data ALL DEPENDS ${KW_SHARED_DATA_BUILD}/SIDEWAYS.DTA)

install(TARGETS kinward kwreport kwgedcom kwprint kwweb dadodoru RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KW_SHARED_DATA_BUILD}/SIDEWAYS.DTA DESTINATION ${CMAKE_INSTALL_DATADIR}/kinward)
# The package's change log, compressed as Debian keeps it, with the version
# of the build.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND sh -c "gzip -9nc \"$0\" > \"$0.gz\"" ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(page ${KW_MAN_PAGES_COMPRESSED})
  string(REGEX MATCH "\\.([0-9])\\.gz$" found ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${CMAKE_MATCH_1})
endforeach()

# The package: one binary package of the six programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kinward)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kinward authors <kinward@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven family-history database for a text terminal")
# CPack puts the summary first, as the synopsis, and indents these lines
# below it; the empty line parts the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kinward keeps people, marriages and children in five fixed-record data
files that stay byte-compatible with the DOS-era files. Families are typed
into forms on an 80 x 25 terminal and printed as charts, group sheets and
reports.

The package holds kinward, the report program kwreport, GEDCOM import and
export (kwgedcom), kwprint, which renders printouts as PDF or text, kwweb,
which publishes the family as a static website, and the check and repair
program dadodoru.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries (ncursesw, cairo, fontconfig, xxhash) are found by dpkg-shlibdeps;
# the font kwprint draws with is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
