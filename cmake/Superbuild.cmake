include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/FetchDebianSource.cmake)

# Both products are always built; a tests tree only for the architectures
# named here (the test script names those that can run on this machine).
set(APPATLAS_ARCHS "x86;x64")
set(APPATLAS_TEST_ARCHS "x86;x64" CACHE STRING "architectures whose tests tree is built")

set(deps_dir ${CMAKE_BINARY_DIR}/_deps)
appatlas_fetch_debian_source(tinyxml ${deps_dir} tinyxml.h TINYXML_SOURCE_DIR)
set(toolchain ${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw.cmake)

# <arch>/product: appatlas.dll, appatlas-cli.exe and the benchmarks, with the
# win32 thread model compiler. <arch>/tests: the tests, with the posix one.
foreach(arch ${APPATLAS_ARCHS})
    ExternalProject_Add(product_${arch}
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/${arch}/product
        CMAKE_ARGS
            -DAPPATLAS_TREE=product
            -DCMAKE_TOOLCHAIN_FILE=${toolchain}
            -DAPPATLAS_ARCH=${arch}
            -DAPPATLAS_THREADS=win32
            -DAPPATLAS_TINYXML_DIR=${TINYXML_SOURCE_DIR}
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")
endforeach()

foreach(arch ${APPATLAS_TEST_ARCHS})
    if(NOT arch IN_LIST APPATLAS_ARCHS)
        message(FATAL_ERROR "APPATLAS_TEST_ARCHS: unknown architecture '${arch}'")
    endif()
    ExternalProject_Add(tests_${arch}
        DEPENDS product_${arch}
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/${arch}/tests
        CMAKE_ARGS
            -DAPPATLAS_TREE=tests
            -DCMAKE_TOOLCHAIN_FILE=${toolchain}
            -DAPPATLAS_ARCH=${arch}
            -DAPPATLAS_THREADS=posix
            -DAPPATLAS_TINYXML_DIR=${TINYXML_SOURCE_DIR}
            -DAPPATLAS_PRODUCT_DIR=${CMAKE_BINARY_DIR}/${arch}/product
            -DAPPATLAS_WINEPREFIX=${CMAKE_BINARY_DIR}/${arch}/wineprefix
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")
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
ExternalProject_Add(native
    DEPENDS ${products}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/native
    LIST_SEPARATOR |
    CMAKE_ARGS
        -DAPPATLAS_TREE=native
        -DAPPATLAS_PRODUCT_DIRS=${product_dirs}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
