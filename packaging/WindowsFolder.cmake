# SPDX-License-Identifier: MIT
# The folder a Windows player gets, as `cmake --install` lays it out: the program, the Qt and
# mingw runtime DLLs it loads, the plugins beside it where Qt looks first, Qt's own
# translations, and the licence texts of everything in it. The build's bin folder gets the same
# DLLs and plugins, so that the program and the tests run there too.
set(qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql)
set(qt_plugins Qt6::QWindowsIntegrationPlugin=platforms Qt6::QWindowsVistaStylePlugin=styles
               Qt6::QSQLiteDriverPlugin=sqldrivers)
set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}")
        find_file(path_${dll} ${dll} PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
        set(path ${path_${dll}})
    endif()
    list(APPEND runtime_dlls ${path})
endforeach()
set(qt_translations_dir /usr/share/qt6/translations)
set(qt_translations)
foreach(language IN LISTS ZAPRION_LANGUAGES)
    if(EXISTS ${qt_translations_dir}/qtbase_${language}.qm)
        list(APPEND qt_translations ${qt_translations_dir}/qtbase_${language}.qm)
    endif()
endforeach()

set(bin_dir $<TARGET_FILE_DIR:zaprion>)
set(copy_commands)
foreach(library IN LISTS qt_libraries)
    install(FILES $<TARGET_FILE:${library}> DESTINATION .)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different
         $<TARGET_FILE:${library}> ${bin_dir})
endforeach()
foreach(entry IN LISTS qt_plugins)
    string(REPLACE "=" ";" entry ${entry})
    list(GET entry 0 plugin)
    list(GET entry 1 folder)
    install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${folder})
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${bin_dir}/${folder}
         COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${bin_dir}/${folder})
endforeach()
install(FILES ${runtime_dlls} DESTINATION .)
list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${runtime_dlls} ${bin_dir})
if(qt_translations)
    install(FILES ${qt_translations} DESTINATION translations)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${bin_dir}/translations
         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_translations} ${bin_dir}/translations)
endif()
add_custom_target(zaprion_windows_runtime ALL ${copy_commands} VERBATIM)
add_dependencies(zaprion_windows_runtime zaprion)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME Zaprion-MIT.txt)
install(DIRECTORY ${QT6_INSTALL_PREFIX}/licenses/ DESTINATION licenses)
# The GCC runtime (GPL-3 with the GCC Runtime Library Exception) and mingw-w64's winpthreads
# (MIT), as Debian's packages of them state their terms.
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licenses
        RENAME GCC-runtime-and-exception.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME GPL-3.0.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licenses
        RENAME mingw-w64-winpthreads.txt)
# Only the portable zip carries the marker: installed, the program keeps its files in %APPDATA%.
file(TOUCH ${CMAKE_CURRENT_BINARY_DIR}/zaprion.portable)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zaprion.portable DESTINATION . COMPONENT portable
        EXCLUDE_FROM_ALL)
file(WRITE ${PROJECT_BINARY_DIR}/zaprion-version.txt ${PROJECT_VERSION})
