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
# A release signed with the signing options, given to the superbuild, goes
# to the product trees as it is.
set(sign_args)
foreach(option PFX CERT KEY PASSWORD_FILE TIMESTAMP_URL)
    if(DEFINED APPATLAS_SIGN_${option})
        list(APPEND sign_args "-DAPPATLAS_SIGN_${option}=${APPATLAS_SIGN_${option}}")
    endif()
endforeach()
foreach(arch ${APPATLAS_ARCHS})
    appatlas_add_tree(product_${arch} ${CMAKE_BINARY_DIR}/${arch}/product
        ARGS ${cross_args} -DAPPATLAS_TREE=product -DAPPATLAS_ARCH=${arch} -DAPPATLAS_THREADS=win32 ${sign_args})
endforeach()

# <arch>/signed, for the first architecture whose tests run: appatlas.dll
# and appatlas-cli.exe built with the signing options and a throw-away
# certificate (made here, nothing secret is committed), which that
# architecture's tests check with the module's own signer reader.
set(signing_dir ${CMAKE_BINARY_DIR}/_signing)
if(NOT EXISTS ${signing_dir}/signer.pfx)
    file(MAKE_DIRECTORY ${signing_dir})
    string(RANDOM LENGTH 24 signing_password)
    file(WRITE ${signing_dir}/password.txt "${signing_password}\n")
    execute_process(
        COMMAND openssl req -x509 -newkey rsa:2048 -nodes -keyout ${signing_dir}/signer-key.pem
            -out ${signing_dir}/signer-cert.pem -days 3650 -subj "/CN=AppAtlas Release Test Signer"
            -addext extendedKeyUsage=codeSigning
        COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
    execute_process(
        COMMAND openssl x509 -in ${signing_dir}/signer-cert.pem -outform der -out ${signing_dir}/signer-cert.der
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND openssl pkcs12 -export -in ${signing_dir}/signer-cert.pem -inkey ${signing_dir}/signer-key.pem
            -passout file:${signing_dir}/password.txt -out ${signing_dir}/signer.pfx
        COMMAND_ERROR_IS_FATAL ANY)
endif()
list(GET APPATLAS_TEST_ARCHS 0 signed_arch)
set(signed_dir ${CMAKE_BINARY_DIR}/${signed_arch}/signed)
# The two signed binaries only; make's own command shares the jobs of the
# superbuild's.
if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(signed_build "$(MAKE)" appatlas appatlas-cli)
else()
    set(signed_build ${CMAKE_COMMAND} --build ${signed_dir} --target appatlas appatlas-cli)
endif()
ExternalProject_Add(signed_${signed_arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${signed_dir}
    CMAKE_ARGS ${cross_args} -DAPPATLAS_TREE=product -DAPPATLAS_ARCH=${signed_arch} -DAPPATLAS_THREADS=win32
        -DAPPATLAS_SIGN_PFX=${signing_dir}/signer.pfx -DAPPATLAS_SIGN_PASSWORD_FILE=${signing_dir}/password.txt
    BUILD_COMMAND ${signed_build}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")

foreach(arch ${APPATLAS_TEST_ARCHS})
    if(NOT arch IN_LIST APPATLAS_ARCHS)
        message(FATAL_ERROR "APPATLAS_TEST_ARCHS: unknown architecture '${arch}'")
    endif()
    # Named empty otherwise, so that a tree once configured as the signed
    # one does not keep an old signed product.
    set(signed_args -DAPPATLAS_SIGNED_PRODUCT_DIR= -DAPPATLAS_RELEASE_SIGNER_CERT=)
    set(signed_tree)
    if(arch STREQUAL signed_arch)
        set(signed_args -DAPPATLAS_SIGNED_PRODUCT_DIR=${signed_dir}
            -DAPPATLAS_RELEASE_SIGNER_CERT=${signing_dir}/signer-cert.der)
        set(signed_tree signed_${arch})
    endif()
    appatlas_add_tree(tests_${arch} ${CMAKE_BINARY_DIR}/${arch}/tests
        DEPENDS product_${arch} ${signed_tree}
        ARGS ${cross_args} -DAPPATLAS_TREE=tests -DAPPATLAS_ARCH=${arch} -DAPPATLAS_THREADS=posix
            -DAPPATLAS_PRODUCT_DIR=${CMAKE_BINARY_DIR}/${arch}/product
            -DAPPATLAS_WINEPREFIX=${CMAKE_BINARY_DIR}/${arch}/wineprefix ${signed_args})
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
