# KINWARD's own build needs beyond its sources.
include(${CMAKE_SOURCE_DIR}/sideways/sideways.cmake)
