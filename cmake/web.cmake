# The libraries of the browser build, linked by path from PZ_WEB_DEPS (emscripten's own ports
# would download them), under the target names the desktop build gets from find_package.
if(NOT EXISTS "${PZ_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${PZ_WEB_DEPS}: run scripts/build-web-deps (make web does)")
endif()

function(pz_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${PZ_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${PZ_WEB_DEPS}/include;${PZ_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

pz_web_library(SDL2::SDL2 libSDL2.a)
pz_web_library(pz_web_freetype libfreetype.a)
pz_web_library(pz_web_harfbuzz libharfbuzz.a pz_web_freetype)
pz_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 pz_web_harfbuzz pz_web_freetype)
pz_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
pz_web_library(box2d::box2d libbox2d.a)
pz_web_library(SQLite::SQLite3 libsqlite3.a)
# Header-only: the copy build-web-deps took of Debian's headers (not the host's /usr/include).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PZ_WEB_DEPS}/include")
