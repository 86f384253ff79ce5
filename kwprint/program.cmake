# kwprint draws its PDF documents with cairo, in a font fontconfig finds.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf fontconfig)
target_link_libraries(kw_kwprint PUBLIC PkgConfig::CAIRO)
