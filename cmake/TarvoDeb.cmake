# The Debian package: `cpack -G DEB` in the build folder makes
# tarvo_VERSION_ARCH.deb from the install rules, installed under /usr.
# The library is static, so a user's program needs a compiler and the toolkits' development
# packages to link; the tools need their run-time libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarvo developers <tarvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "support library for beginners' C++ desktop programs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A program defines int Main(), links the library and gets a console window,
containers, a token scanner, a word list, a graphics window and sounds.
Ships quillet, lexicon-compile, tarvo-run, tarvo-grade, the examples and the documentation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)

set(tarvo_deb_depends "libc6, libstdc++6, g++, pkg-config, python3")
if(TARVO_BACKEND STREQUAL "qt")
  string(APPEND tarvo_deb_depends
    ", libqt6widgets6, qt6-base-dev, qt6-qpa-plugins, libsdl2-2.0-0, libsdl2-dev"
    ", libsndfile1, libsndfile1-dev, fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${tarvo_deb_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cmake, wamerican, fonts-wqy-microhei")
include(CPack)
