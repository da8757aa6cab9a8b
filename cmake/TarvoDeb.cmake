# The Debian packages: `cpack -G DEB` in the build folder makes, from the install rules under /usr,
#   libtarvo-dev  headers, libtarvo.a, console-stubs.o, the CMake and pkg-config files, examples and docs;
#   tarvo-tools   quillet, lexicon-compile, tarvo-run and the other tools.
# The library is static, so a user's program needs a compiler and the toolkits' development packages (listed by
# hand); the tools' run-time libraries come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(TARVO_PACKAGE_MAINTAINER "Tarvo maintainers <maintainers@users.noreply.c-seed-916fef8f.example>"
  CACHE STRING "The packages' Maintainer field (DEBFULLNAME and DEBEMAIL override it when both are set)")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(CPACK_PACKAGE_CONTACT "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(CPACK_PACKAGE_CONTACT "${TARVO_PACKAGE_MAINTAINER}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "support library for beginners' C++ desktop programs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dev tools)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtarvo-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
A program defines int Main(), links the library and gets a console window,
containers, a token scanner, a word list, a graphics window and sounds.
This package holds the headers, the static library, console-stubs.o, the
CMake and pkg-config files, the examples and the documentation.")
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
# Packages no library links but the programs need at run time (fonts, platform plugins) go on these lists.
# Failure places: libunwind and libdw are opened at the first failure, so no library names them.
set(TARVO_DEB_DEV_DEPENDS g++ pkg-config libdw1 libunwind8)
set(TARVO_DEB_TOOLS_DEPENDS libdw1 libunwind8)
if(TARVO_BACKEND STREQUAL "qt")
  list(APPEND TARVO_DEB_DEV_DEPENDS qt6-base-dev qt6-qpa-plugins libsdl2-dev libsndfile1-dev fonts-dejavu-core)
  list(APPEND TARVO_DEB_TOOLS_DEPENDS qt6-qpa-plugins fonts-dejavu-core)
endif()
# The CJK font lets the console window show Chinese, Japanese and Korean text.
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "tarvo-tools (= ${PROJECT_VERSION}), cmake, wamerican, fonts-wqy-microhei")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME tarvo-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "tools of the Tarvo support library
quillet (prints reduced-JSON values back in compact form), lexicon-compile
(turns a word list into a word graph file) and tarvo-run (runs a Tarvo
program without a display and records what it showed).")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "libtarvo-dev (= ${PROJECT_VERSION}), fonts-wqy-microhei")

list(JOIN TARVO_DEB_DEV_DEPENDS ", " CPACK_DEBIAN_DEV_PACKAGE_DEPENDS)
list(JOIN TARVO_DEB_TOOLS_DEPENDS ", " CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS)
include(CPack)
