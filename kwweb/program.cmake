# kwweb renders its pages with the kainjow mustache template engine and
# writes its search index with nlohmann-json; both are header-only.
find_package(nlohmann_json 3 REQUIRED)
find_path(KAINJOW_MUSTACHE_INCLUDE kainjow/mustache.hpp REQUIRED)
target_link_libraries(kw_kwweb PUBLIC nlohmann_json::nlohmann_json)
target_include_directories(kw_kwweb SYSTEM PUBLIC ${KAINJOW_MUSTACHE_INCLUDE})
