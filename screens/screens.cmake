# The screen images: text sources under screens/ packed into generated C++.
# Editing a .screen file (or adding one) re-runs the packer on the next build.
file(GLOB KW_SCREEN_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/screens/*.screen)

# A host tool: it shares the image codec and the code page table with the
# library but cannot link the library, which needs its output.
add_executable(pack_screens
  ${CMAKE_SOURCE_DIR}/tools/pack_screens.cpp
  ${CMAKE_SOURCE_DIR}/common/console/screen_image.cpp
  ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
target_include_directories(pack_screens PRIVATE ${CMAKE_SOURCE_DIR})

set(KW_SCREEN_DATA ${CMAKE_BINARY_DIR}/generated/screen_data.cpp)
add_custom_command(
  OUTPUT ${KW_SCREEN_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND pack_screens ${KW_SCREEN_DATA} ${KW_SCREEN_FILES}
  DEPENDS pack_screens ${KW_SCREEN_FILES}
  COMMENT "Packing screen images"
  VERBATIM)
add_custom_target(kw_screen_data DEPENDS ${KW_SCREEN_DATA})

set(KW_SCREEN_SOURCES ${KW_SCREEN_DATA})
set(KW_SCREEN_TARGET kw_screen_data)
