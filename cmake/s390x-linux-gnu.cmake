# A big-endian s390x build on a Debian host (g++-s390x-linux-gnu and the :s390x -dev packages of
# zlib and GoogleTest, or their contents unpacked under a folder named by CMAKE_PREFIX_PATH):
#   cmake -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake -DBM_WINDOW=OFF
# The build's own tools and the tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
find_program(BM_S390X_EMULATOR qemu-s390x)
if(BM_S390X_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BM_S390X_EMULATOR} -L /usr/s390x-linux-gnu)
endif()
