# The browser build: Debian's emscripten, with the libraries scripts/build-web-deps made.
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(PZ_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-web/deps/prefix" CACHE PATH
  "Libraries built for the browser by scripts/build-web-deps")
get_filename_component(PZ_WEB_DEPS "${PZ_WEB_DEPS}" ABSOLUTE)

# The game aborts at its first exception without these; one thread only (threads would need
# a cross-origin isolated page).
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# The linker's JavaScript optimiser needs Debian's acorn, which a node from outside the
# archive does not look for in Debian's module folder.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
