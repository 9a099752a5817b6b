# Windows, cross-compiled with Debian's mingw-w64.
#   APPATLAS_ARCH:    x86 (i686, PE32) or x64 (x86_64, PE32+)
#   APPATLAS_THREADS: win32 (shipped binaries: no winpthread, nothing newer
#                     than XP) or posix (tests: GoogleTest needs std::mutex)
set(APPATLAS_ARCH "x86" CACHE STRING "x86 or x64")
set(APPATLAS_THREADS "win32" CACHE STRING "win32 or posix")
# try_compile projects read this file again; hand them the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES APPATLAS_ARCH APPATLAS_THREADS)

if(APPATLAS_ARCH STREQUAL "x86")
    set(CMAKE_SYSTEM_PROCESSOR i686)
elseif(APPATLAS_ARCH STREQUAL "x64")
    set(CMAKE_SYSTEM_PROCESSOR x86_64)
else()
    message(FATAL_ERROR "APPATLAS_ARCH must be x86 or x64, not '${APPATLAS_ARCH}'")
endif()
if(NOT APPATLAS_THREADS MATCHES "^(win32|posix)$")
    message(FATAL_ERROR "APPATLAS_THREADS must be win32 or posix, not '${APPATLAS_THREADS}'")
endif()

set(triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${triplet}-gcc-${APPATLAS_THREADS})
set(CMAKE_CXX_COMPILER ${triplet}-g++-${APPATLAS_THREADS})
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
