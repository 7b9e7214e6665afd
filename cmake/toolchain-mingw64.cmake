# Cross build for 64-bit Windows with mingw-w64; tests run through wine.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCARTKIT_CORE_ONLY=ON ...
# With Qt for Windows (scripts/build-qt-windows.sh prints its folder), the whole program:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCARTKIT_QT_WINDOWS=<folder> -DCARTKIT_QT_MAJOR=5 \
#         -DQt5LinguistTools_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix variants: GCC's default win32 thread model has no std::thread or
# std::mutex, which GoogleTest and the device link rely on.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_STRIP x86_64-w64-mingw32-strip)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(CARTKIT_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CARTKIT_QT_WINDOWS})
  list(APPEND CMAKE_PREFIX_PATH ${CARTKIT_QT_WINDOWS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static: the executables then need no mingw runtime DLLs beside them, nor
# zlib's (Debian's libz-mingw-w64-dev has both forms).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)

# Tests run under wine through a runner that keeps what wine leaves running
# off ctest's pipe; the runner calls wine, which must be there.
find_program(CARTKIT_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test.sh ${CMAKE_BINARY_DIR}/test-output)
