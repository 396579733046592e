# SPDX-License-Identifier: MIT
# The launcher logic, plain C++: included here and by the mingw cross build.
add_library(zaprion_sysinfo STATIC ${CMAKE_CURRENT_LIST_DIR}/SysInfo.cpp)
target_include_directories(zaprion_sysinfo PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../..)
target_link_libraries(zaprion_sysinfo PUBLIC zaprion_platform)
