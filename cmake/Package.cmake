# The installable package of one architecture:
#   bin/appatlas.dll, bin/appatlas-cli.exe   the module and the tool
#   include/appatlas.h                       the public header
#   lib/libappatlas.dll.a                    the import library
#   lib/cmake/appatlas/                      find_package(appatlas) files
#   docs/                                    the host guide and the other docs
#   samples/library.xml                      a sample library document
#   README.txt                               what is where, in short
# and CPack's zip of it, appatlas-VERSION-win32.zip (x86) or -win64.zip (x64).
include(CMakePackageConfigHelpers)

install(TARGETS appatlas RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(TARGETS appatlas-cli RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/include/appatlas.h DESTINATION include)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION docs FILES_MATCHING PATTERN "*.md")
install(FILES ${PROJECT_SOURCE_DIR}/samples/library.xml DESTINATION samples)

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
# Windows line ends: the file is read with Notepad as often as not.
configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageReadme.txt.in ${package_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${package_dir}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME appatlas)
set(CPACK_PACKAGE_VENDOR "AppAtlas Project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME appatlas-${PROJECT_VERSION}-${package_system})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/dist)
include(CPack)
