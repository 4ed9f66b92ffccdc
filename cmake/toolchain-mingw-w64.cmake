# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, so that
# std::thread and std::mutex work). Libraries built for Windows are looked up below
# CMAKE_FIND_ROOT_PATH only; programs such as nasm come from the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FP_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FP_MINGW_TRIPLET}-windres)

# Extra prefixes (the Windows builds of libjpeg-turbo and GoogleTest) come in through
# CMAKE_PREFIX_PATH; listing them here too keeps them visible under the ONLY modes below.
set(CMAKE_FIND_ROOT_PATH /usr/${FP_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: libstdc++, libgcc and winpthread linked in, only system DLLs imported.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
