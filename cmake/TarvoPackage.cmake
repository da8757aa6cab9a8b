# Installs the CMake package (find_package(Tarvo) -> Tarvo::tarvo) and tarvo.pc.
include(CMakePackageConfigHelpers)

set(TARVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvo)
install(EXPORT TarvoTargets NAMESPACE Tarvo:: DESTINATION ${TARVO_CMAKE_DIR})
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
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --libs Qt6Widgets sdl2 sndfile
    OUTPUT_VARIABLE TARVO_PC_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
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
configure_file(cmake/tarvo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc DESTINATION ${tarvo_pc_dir})
