# The sideways tree chart's character patterns: sideways.glyphs packed into
# generated C++ for kw_kinward. Editing the glyphs re-runs the packer.
add_executable(pack_sideways
  ${CMAKE_SOURCE_DIR}/tools/pack_sideways.cpp
  ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
target_include_directories(pack_sideways PRIVATE ${CMAKE_SOURCE_DIR})

set(KW_SIDEWAYS_GLYPHS ${CMAKE_SOURCE_DIR}/sideways/sideways.glyphs)
set(KW_SIDEWAYS_DATA ${CMAKE_BINARY_DIR}/generated/sideways_data.cpp)
add_custom_command(
  OUTPUT ${KW_SIDEWAYS_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND pack_sideways ${KW_SIDEWAYS_DATA} ${KW_SIDEWAYS_GLYPHS}
  DEPENDS pack_sideways ${KW_SIDEWAYS_GLYPHS}
  COMMENT "Packing the sideways chart patterns"
  VERBATIM)
target_sources(kw_kinward PRIVATE ${KW_SIDEWAYS_DATA})
