# Authenticode signatures (SHA-256, osslsigncode) on appatlas.dll and
# appatlas-cli.exe, made right after each is linked, when a certificate is
# given; without one nothing is signed.
#   APPATLAS_SIGN_PFX              PKCS#12 file with the certificate and key
#   APPATLAS_SIGN_CERT, _KEY       or a certificate (PEM or DER, with its
#                                  chain) and its private key
#   APPATLAS_SIGN_PASSWORD_FILE    the password of the PKCS#12 file or of
#                                  an encrypted key (first line)
#   APPATLAS_SIGN_TIMESTAMP_URL    an RFC 3161 time-stamping server; none by
#                                  default, so a build needs no network
set(APPATLAS_SIGN_PFX "" CACHE FILEPATH "PKCS#12 file to sign the shipped binaries with")
set(APPATLAS_SIGN_CERT "" CACHE FILEPATH "signing certificate (with APPATLAS_SIGN_KEY)")
set(APPATLAS_SIGN_KEY "" CACHE FILEPATH "private key of APPATLAS_SIGN_CERT")
set(APPATLAS_SIGN_PASSWORD_FILE "" CACHE FILEPATH "file holding the password of the PKCS#12 file or key")
set(APPATLAS_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping server for the signatures")

if(APPATLAS_SIGN_PFX AND (APPATLAS_SIGN_CERT OR APPATLAS_SIGN_KEY))
    message(FATAL_ERROR "Signing: give APPATLAS_SIGN_PFX or APPATLAS_SIGN_CERT with APPATLAS_SIGN_KEY, not both")
endif()
if(APPATLAS_SIGN_PFX)
    set(sign_credentials -pkcs12 ${APPATLAS_SIGN_PFX})
    set(sign_files ${APPATLAS_SIGN_PFX})
elseif(APPATLAS_SIGN_CERT OR APPATLAS_SIGN_KEY)
    if(NOT (APPATLAS_SIGN_CERT AND APPATLAS_SIGN_KEY))
        message(FATAL_ERROR "Signing: APPATLAS_SIGN_CERT and APPATLAS_SIGN_KEY go together")
    endif()
    set(sign_credentials -certs ${APPATLAS_SIGN_CERT} -key ${APPATLAS_SIGN_KEY})
    set(sign_files ${APPATLAS_SIGN_CERT} ${APPATLAS_SIGN_KEY})
else()
    if(APPATLAS_SIGN_PASSWORD_FILE OR APPATLAS_SIGN_TIMESTAMP_URL)
        message(FATAL_ERROR "Signing: a password file or time-stamping server without a certificate")
    endif()
    # Nothing to sign with: the binaries stay unsigned.
    function(appatlas_sign target)
    endfunction()
    return()
endif()

if(APPATLAS_SIGN_PASSWORD_FILE)
    list(APPEND sign_credentials -readpass ${APPATLAS_SIGN_PASSWORD_FILE})
    list(APPEND sign_files ${APPATLAS_SIGN_PASSWORD_FILE})
endif()
foreach(file ${sign_files})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Signing: ${file} does not exist")
    endif()
endforeach()
find_program(APPATLAS_OSSLSIGNCODE osslsigncode REQUIRED)
set(sign_options -h sha256)
if(APPATLAS_SIGN_TIMESTAMP_URL)
    list(APPEND sign_options -ts ${APPATLAS_SIGN_TIMESTAMP_URL})
endif()
message(STATUS "Signing appatlas.dll and appatlas-cli.exe with ${sign_files}")

# appatlas_sign(target): the target's file is replaced by its signed copy
# after every link.
string(REPLACE ";" "$<SEMICOLON>" sign_arguments "${sign_options};${sign_credentials}")
function(appatlas_sign target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} "-DOSSLSIGNCODE=${APPATLAS_OSSLSIGNCODE}" "-DFILE=$<TARGET_FILE:${target}>"
            "-DARGUMENTS=${sign_arguments}" -P ${PROJECT_SOURCE_DIR}/cmake/SignFile.cmake
        COMMENT "Signing ${target}"
        VERBATIM)
endfunction()
