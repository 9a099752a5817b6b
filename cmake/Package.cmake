# The installable package of one architecture:
#   bin/appatlas.dll, bin/appatlas-cli.exe   the module and the tool
#   include/appatlas.h                       the public header
#   lib/libappatlas.dll.a                    the import library
#   lib/cmake/appatlas/                      find_package(appatlas) files
# and CPack's zip of it, appatlas-VERSION-win32.zip (x86) or -win64.zip (x64).
include(CMakePackageConfigHelpers)

install(TARGETS appatlas RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(TARGETS appatlas-cli RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/include/appatlas.h DESTINATION include)

set(package_dir ${CMAKE_BINARY_DIR}/package)
configure_file(${PROJECT_SOURCE_DIR}/cmake/appatlasConfig.cmake.in ${package_dir}/appatlasConfig.cmake @ONLY)
# The version file also refuses a package of the other architecture, by
# pointer size.
write_basic_package_version_file(${package_dir}/appatlasConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${package_dir}/appatlasConfig.cmake ${package_dir}/appatlasConfigVersion.cmake
    DESTINATION lib/cmake/appatlas)

if(APPATLAS_ARCH STREQUAL "x86")
    set(package_system win32)
else()
    set(package_system win64)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME appatlas)
set(CPACK_PACKAGE_VENDOR "AppAtlas Project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME appatlas-${PROJECT_VERSION}-${package_system})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
include(CPack)
