# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads: std::thread
# and std::mutex need them). Used for Qt itself and for Levora.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LEVORA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LEVORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LEVORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LEVORA_MINGW_TRIPLET}-windres)

# Libraries and headers come from the mingw sysroot; programs (moc, uic, rcc) and
# packages (Qt's CMake files, in a folder outside the sysroot) from anywhere.
set(CMAKE_FIND_ROOT_PATH /usr/${LEVORA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
