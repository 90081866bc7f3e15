# Cross-compiling for ARM64 (aarch64) Linux with Debian's cross toolchain (crossbuild-essential-
# arm64) and its multiarch libraries (the :arm64 packages under /usr/lib/aarch64-linux-gnu).
# scripts/build-arm64 uses it; MILTEQ_ARM64_OVERLAY names a folder holding the -dev files that
# cannot be installed beside the machine's own (see that script).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Try-compiles and find_* calls see the overlay as well as the machine's own folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MILTEQ_ARM64_OVERLAY)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
if(MILTEQ_ARM64_OVERLAY)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${MILTEQ_ARM64_OVERLAY})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the ARM64 package files (never the machine's x86-64 ones).
set(pc_dirs /usr/lib/aarch64-linux-gnu/pkgconfig /usr/share/pkgconfig)
if(MILTEQ_ARM64_OVERLAY)
  list(PREPEND pc_dirs ${MILTEQ_ARM64_OVERLAY}/usr/lib/aarch64-linux-gnu/pkgconfig)
endif()
string(REPLACE ";" ":" pc_path "${pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pc_path}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The programs run under Debian's user-mode emulator, with the :arm64 C library the packages
# installed (see scripts/build-arm64).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
