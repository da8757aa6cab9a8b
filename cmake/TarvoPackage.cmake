# Installs the CMake package (find_package(Tarvo) -> Tarvo::tarvo) and tarvo.pc.
include(CMakePackageConfigHelpers)

set(TARVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvo)
install(EXPORT TarvoTargets NAMESPACE Tarvo:: DESTINATION ${TARVO_CMAKE_DIR})
if(TARVO_BACKEND STREQUAL "qt")
  # The package finds SDL2 and libsndfile the way this build did.
  tarvo_sound_library_way(TARVO_SDL2_WAY ${TARVO_SDL2_TARGET})
  tarvo_sound_library_way(TARVO_SNDFILE_WAY ${TARVO_SNDFILE_TARGET})
  install(FILES cmake/TarvoSoundLibraries.cmake DESTINATION ${TARVO_CMAKE_DIR})
endif()
configure_package_config_file(cmake/TarvoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TarvoConfig.cmake
  INSTALL_DESTINATION ${TARVO_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TarvoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/TarvoConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/TarvoConfigVersion.cmake
  DESTINATION ${TARVO_CMAKE_DIR})

# The toolkit's libraries go into Libs only: a program built with pkg-config
# links them but gets none of their include flags.
set(TARVO_PC_LIBS "")
if(TARVO_BACKEND STREQUAL "qt")
  find_package(PkgConfig QUIET)
  set(tarvo_pc_status 1)
  if(PKG_CONFIG_FOUND)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --libs Qt6Widgets sdl2 sndfile
      OUTPUT_VARIABLE TARVO_PC_LIBS RESULT_VARIABLE tarvo_pc_status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT tarvo_pc_status EQUAL 0)
    # pkg-config does not know them all: the libraries' own files, as their targets name them.
    set(TARVO_PC_LIBS "")
    foreach(target Qt6::Widgets Qt6::Gui Qt6::Core ${TARVO_SDL2_TARGET} ${TARVO_SNDFILE_TARGET})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(files ${target} INTERFACE_LINK_LIBRARIES)
        list(JOIN files " " files)
        string(APPEND TARVO_PC_LIBS " ${files}")
      else()
        string(APPEND TARVO_PC_LIBS " $<TARGET_LINKER_FILE:${target}>")
      endif()
    endforeach()
    string(STRIP "${TARVO_PC_LIBS}" TARVO_PC_LIBS)
  endif()
endif()
if(TARVO_SANITIZE)
  string(APPEND TARVO_PC_LIBS " -fsanitize=address,undefined")
endif()
# tarvo.pc finds the prefix from its own folder, so the tree can be moved (cmake --install --prefix, DESTDIR);
# an absolute libdir or includedir stands as it is.
set(tarvo_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${tarvo_pc_dir}")
  set(TARVO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH tarvo_pc_up "/${tarvo_pc_dir}" "/")
  string(REGEX REPLACE "/$" "" tarvo_pc_up "${tarvo_pc_up}")
  set(TARVO_PC_PREFIX "\${pcfiledir}/${tarvo_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(TARVO_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(TARVO_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
# Compile flags every program built with tarvo.pc gets.
set(TARVO_PC_CFLAGS "-I\${includedir} -pthread -g -fno-omit-frame-pointer")
configure_file(cmake/tarvo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc.configured @ONLY)
# Where Libs names the libraries' files, their paths are known only when the build is generated.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc INPUT ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc.configured)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc DESTINATION ${tarvo_pc_dir})
