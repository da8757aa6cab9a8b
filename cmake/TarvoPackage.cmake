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

get_target_property(TARVO_PC_REQUIRES tarvo TARVO_PC_REQUIRES)
if(NOT TARVO_PC_REQUIRES)
  set(TARVO_PC_REQUIRES "")
endif()
set(TARVO_PC_EXTRA_LIBS "")
if(TARVO_SANITIZE)
  set(TARVO_PC_EXTRA_LIBS "-fsanitize=address,undefined")
endif()
configure_file(cmake/tarvo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarvo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
