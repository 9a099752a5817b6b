include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/FetchDebianSource.cmake)

# Both products are always built; a tests tree only for the architectures
# named here (the test script names those that can run on this machine).
set(APPATLAS_ARCHS "x86;x64")
set(APPATLAS_TEST_ARCHS "x86;x64" CACHE STRING "architectures whose tests tree is built")

set(deps_dir ${CMAKE_BINARY_DIR}/_deps)
appatlas_fetch_debian_source(tinyxml ${deps_dir} tinyxml.h TINYXML_SOURCE_DIR)
set(toolchain ${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw.cmake)

# appatlas_add_tree(NAME BINARY_DIR [DEPENDS target...] [ARGS -Dvar=value...])
# One build of this source tree as an external project, configured afresh
# with the given cache entries and rebuilt on every superbuild.
function(appatlas_add_tree name binary_dir)
    cmake_parse_arguments(T "" "" "DEPENDS;ARGS" ${ARGN})
    ExternalProject_Add(${name}
        DEPENDS ${T_DEPENDS}
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${binary_dir}
        LIST_SEPARATOR |
        CMAKE_ARGS ${T_ARGS}
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")
endfunction()

# <arch>/product: appatlas.dll, appatlas-cli.exe and the benchmarks, with the
# win32 thread model compiler. <arch>/tests: the tests, with the posix one.
set(cross_args -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DAPPATLAS_TINYXML_DIR=${TINYXML_SOURCE_DIR})
foreach(arch ${APPATLAS_ARCHS})
    appatlas_add_tree(product_${arch} ${CMAKE_BINARY_DIR}/${arch}/product
        ARGS ${cross_args} -DAPPATLAS_TREE=product -DAPPATLAS_ARCH=${arch} -DAPPATLAS_THREADS=win32)
endforeach()

foreach(arch ${APPATLAS_TEST_ARCHS})
    if(NOT arch IN_LIST APPATLAS_ARCHS)
        message(FATAL_ERROR "APPATLAS_TEST_ARCHS: unknown architecture '${arch}'")
    endif()
    appatlas_add_tree(tests_${arch} ${CMAKE_BINARY_DIR}/${arch}/tests
        DEPENDS product_${arch}
        ARGS ${cross_args} -DAPPATLAS_TREE=tests -DAPPATLAS_ARCH=${arch} -DAPPATLAS_THREADS=posix
            -DAPPATLAS_PRODUCT_DIR=${CMAKE_BINARY_DIR}/${arch}/product
            -DAPPATLAS_WINEPREFIX=${CMAKE_BINARY_DIR}/${arch}/wineprefix)
endforeach()

# native: checks of the shipped images that run on Linux itself, so that
# every product is checked also where Wine cannot run it.
set(product_dirs)
set(products)
foreach(arch ${APPATLAS_ARCHS})
    list(APPEND product_dirs ${arch}=${CMAKE_BINARY_DIR}/${arch}/product)
    list(APPEND products product_${arch})
endforeach()
string(REPLACE ";" "|" product_dirs "${product_dirs}")
appatlas_add_tree(native ${CMAKE_BINARY_DIR}/native
    DEPENDS ${products}
    ARGS -DAPPATLAS_TREE=native -DAPPATLAS_PRODUCT_DIRS=${product_dirs})
