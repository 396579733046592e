# SPDX-License-Identifier: MIT
# The hardening of Debian's own builds (dpkg-buildflags): checked buffer functions where the
# optimiser makes them possible, and relocations resolved at start and then made read-only.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
