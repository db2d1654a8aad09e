# A 32-bit x86 build on a 64-bit Debian host (g++-multilib and the :i386 -dev packages):
#   cmake -B build32 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake -DBM_WINDOW=OFF
# Floating point stays the i386 default (x87).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# A kernel without 32-bit support runs the build's own tools and the tests under qemu-user.
find_program(BM_I386_EMULATOR qemu-i386)
if(BM_I386_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BM_I386_EMULATOR})
endif()
