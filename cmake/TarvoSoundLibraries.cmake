# tarvo_find_sound_libraries([WAYS SDL2_WAY SNDFILE_WAY]) finds SDL2 and libsndfile and sets TARVO_SDL2_TARGET and
# TARVO_SNDFILE_TARGET to their imported targets. Each library's CMake package comes first (SDL2::SDL2,
# SndFile::sndfile), pkg-config second (PkgConfig::SDL2, PkgConfig::SNDFILE). WAYS (CONFIG or PKG each) asks for
# the ways the library was built with, so that a user's build links the same targets. Used by the build and by the
# installed TarvoConfig.cmake.
function(tarvo_find_sound_libraries)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "WAYS")
  if(NOT arg_WAYS)
    set(arg_WAYS ANY ANY)
  endif()
  list(GET arg_WAYS 0 way)
  tarvo_find_sound_library(sdl2 ${way} SDL2 SDL2::SDL2 SDL2 sdl2)
  list(GET arg_WAYS 1 way)
  tarvo_find_sound_library(sndfile ${way} SndFile SndFile::sndfile SNDFILE sndfile)
  set(TARVO_SDL2_TARGET ${sdl2} PARENT_SCOPE)
  set(TARVO_SNDFILE_TARGET ${sndfile} PARENT_SCOPE)
endfunction()

# tarvo_find_sound_library(VAR WAY PACKAGE TARGET PKG_PREFIX PKG_MODULE) sets VAR to TARGET, from the CMake
# package PACKAGE, or to PkgConfig::PKG_PREFIX, from the pkg-config module PKG_MODULE.
function(tarvo_find_sound_library var way package target prefix module)
  if(NOT way STREQUAL "PKG" AND NOT TARGET ${target})
    find_package(${package} CONFIG QUIET)
  endif()
  if(NOT way STREQUAL "PKG" AND TARGET ${target})
    set(${var} ${target} PARENT_SCOPE)
  elseif(way STREQUAL "CONFIG")
    message(FATAL_ERROR "Tarvo was built with ${target} from the CMake package ${package}, which is not found here")
  else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
    set(${var} PkgConfig::${prefix} PARENT_SCOPE)
  endif()
endfunction()

# tarvo_sound_library_way(VAR TARGET) sets VAR to how TARGET was found: PKG or CONFIG.
function(tarvo_sound_library_way var target)
  if(target MATCHES "^PkgConfig::")
    set(${var} PKG PARENT_SCOPE)
  else()
    set(${var} CONFIG PARENT_SCOPE)
  endif()
endfunction()
