# The engine/game boundary, enforced by the build.
#
# No folder's target puts the repository root on the include path. Instead each folder gets
# two small trees of symlinks in the build directory:
#   layers/FOLDER/public/FOLDER/*.h   the folder's public headers (not internal/), for the
#                                     targets that link it;
#   layers/FOLDER/own/FOLDER          the whole folder, internal/ included, for its own sources.
# So "#include "platform/physics/rigidbody2d.h"" works wherever pz_physics is linked, while a
# folder's internal/ headers, a game header seen from platform/ or a folder that is not linked
# fail to compile.
#
# Third-party headers sit in /usr/include, which every compile can see. A target that does not
# link a library gets stand-in headers of the same names first on its path, each an #error
# naming the library, so including <box2d/box2d.h> outside platform/physics fails the build.
#
# scripts/check-layering checks the same boundary against the table in scripts/layering.txt.

set(PZ_LAYERS_DIR "${CMAKE_BINARY_DIR}/layers")

# Guarded libraries: name, a pattern of the targets that count as linking it, the header
# that locates its include folder, and the globs (relative to that folder) of its headers.
set(_pz_guarded sdl box2d sqlite curl cli httplib)
set(_pz_sdl_link "SDL2")
set(_pz_sdl_probe "SDL2/SDL.h")
set(_pz_sdl_globs "SDL2/*.h")
set(_pz_box2d_link "box2d")
set(_pz_box2d_probe "box2d/box2d.h")
set(_pz_box2d_globs "box2d/*.h")
set(_pz_sqlite_link "SQLite|sqlite")
set(_pz_sqlite_probe "sqlite3.h")
set(_pz_sqlite_globs "sqlite3.h;sqlite3ext.h")
set(_pz_curl_link "CURL|curl")
set(_pz_curl_probe "curl/curl.h")
set(_pz_curl_globs "curl/*.h")
set(_pz_cli_link "CLI11")
set(_pz_cli_probe "CLI/CLI.hpp")
set(_pz_cli_globs "CLI/*.hpp")
set(_pz_httplib_link "HTTPLIB|httplib")
set(_pz_httplib_probe "httplib.h")
set(_pz_httplib_globs "httplib.h")

# Writes the stand-in headers of every guarded library once per configure.
function(_pz_write_forbidden)
  foreach(lib ${_pz_guarded})
    set(dir "${PZ_LAYERS_DIR}/forbidden/${lib}")
    find_path(_pz_inc_${lib} ${_pz_${lib}_probe} PATHS /usr/include/x86_64-linux-gnu)
    if(NOT _pz_inc_${lib})
      continue()
    endif()
    set(names "")
    foreach(g ${_pz_${lib}_globs})
      file(GLOB found RELATIVE "${_pz_inc_${lib}}" "${_pz_inc_${lib}}/${g}")
      list(APPEND names ${found})
    endforeach()
    if(lib STREQUAL "sdl")
      # <SDL.h> as well as <SDL2/SDL.h>: the library's own include folder is SDL2/.
      foreach(n ${names})
        string(REGEX REPLACE "^SDL2/" "" bare "${n}")
        list(APPEND names "${bare}")
      endforeach()
    endif()
    foreach(n ${names})
      file(CONFIGURE OUTPUT "${dir}/${n}" CONTENT
        "#error \"<${n}> is ${lib}, which this folder does not link: third-party headers stay inside the platform folder that wraps them (see scripts/layering.txt)\"\n")
    endforeach()
  endforeach()
endfunction()

# Links every header of FOLDER into its public and own trees.
function(_pz_link_trees folder)
  set(src "${CMAKE_SOURCE_DIR}/${folder}")
  set(pub "${PZ_LAYERS_DIR}/${folder}/public")
  set(own "${PZ_LAYERS_DIR}/${folder}/own")
  file(REMOVE_RECURSE "${pub}")
  file(MAKE_DIRECTORY "${pub}/${folder}")
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${src}" "${src}/*.h" "${src}/*.hpp" "${src}/*.inc")
  foreach(h ${headers})
    file(CREATE_LINK "${src}/${h}" "${pub}/${folder}/${h}" SYMBOLIC)
  endforeach()
  get_filename_component(parent "${own}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${own}/${folder}")
    file(REMOVE_RECURSE "${own}/${folder}")
    file(CREATE_LINK "${src}" "${own}/${folder}" SYMBOLIC)
  endif()
endfunction()

# Applies the layering to every target defined in FOLDER.
function(pz_layer_folder folder)
  _pz_link_trees(${folder})
  get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "LIBRARY|EXECUTABLE")
      continue()
    endif()
    # A folder added on another branch may still export the root; it goes here.
    foreach(prop INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(dirs ${t} ${prop})
      if(dirs)
        list(REMOVE_ITEM dirs "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/")
        set_property(TARGET ${t} PROPERTY ${prop} "${dirs}")
      endif()
    endforeach()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${t} BEFORE PRIVATE "${PZ_LAYERS_DIR}/${folder}/own")
      get_target_property(links ${t} LINK_LIBRARIES)
      if(NOT links)
        set(links "")
      endif()
      foreach(lib ${_pz_guarded})
        set(linked FALSE)
        foreach(l ${links})
          if(l MATCHES "${_pz_${lib}_link}")
            set(linked TRUE)
          endif()
        endforeach()
        if(NOT linked AND EXISTS "${PZ_LAYERS_DIR}/forbidden/${lib}")
          target_include_directories(${t} BEFORE PRIVATE "${PZ_LAYERS_DIR}/forbidden/${lib}")
        endif()
      endforeach()
    endif()
    if(type MATCHES "LIBRARY")
      target_include_directories(${t} INTERFACE "${PZ_LAYERS_DIR}/${folder}/public")
    endif()
  endforeach()
endfunction()

_pz_write_forbidden()
