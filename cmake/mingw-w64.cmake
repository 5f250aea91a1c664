# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers, the
# posix thread model (std::thread and std::mutex, as Qt's MinGW builds use).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZEL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEL_MINGW}-windres)
set(CMAKE_STRIP ${ZEL_MINGW}-strip CACHE FILEPATH "")
# Headers and libraries from the MinGW folder and the given prefixes (the
# Windows Qt) only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZEL_MINGW} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
