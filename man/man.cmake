# The manual pages: each man/NAME.SECTION.scd rendered by scdoc into
# man/NAME.SECTION in the build directory, with the programs, and compressed
# beside it (NAME.SECTION.gz, what is installed).
find_program(SCDOC scdoc REQUIRED)
file(GLOB KW_MAN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.scd)
set(KW_MAN_PAGES)
set(KW_MAN_PAGES_COMPRESSED)
foreach(source ${KW_MAN_SOURCES})
  get_filename_component(page ${source} NAME)
  string(REGEX REPLACE "\\.scd$" "" page ${page})
  set(rendered ${CMAKE_BINARY_DIR}/man/${page})
  add_custom_command(
    OUTPUT ${rendered}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${SCDOC} ${source} ${rendered}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$0.gz\"" ${rendered}
    BYPRODUCTS ${rendered}.gz
    DEPENDS ${source}
    COMMENT "Rendering the manual page ${page}"
    VERBATIM)
  list(APPEND KW_MAN_PAGES ${rendered})
  list(APPEND KW_MAN_PAGES_COMPRESSED ${rendered}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${KW_MAN_PAGES})
