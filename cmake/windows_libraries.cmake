# The libraries of the Windows build, from the prefix scripts/windows.sh
# builds them into. Linked statically (so their private dependencies come
# too), except libmpg123: under the LGPL it stays a DLL beside the program.
set(ENV{PKG_CONFIG_LIBDIR} ${VERMINA_WINDOWS_PREFIX}/lib/pkgconfig)
set(PKG_CONFIG_ARGN --static)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
unset(PKG_CONFIG_ARGN)

# The game has a main() of its own: SDL's is left out.
get_target_property(sdl_libraries PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
list(FILTER sdl_libraries EXCLUDE REGEX "SDL2main")
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES "${sdl_libraries}")
# Nor may SDL's headers rename ours to SDL_main (sdl2.pc asks for
# -Dmain=SDL_main): the start-up code would then call WinMain straight away,
# past main, and every option on the command line would be ignored.
get_target_property(sdl_options PkgConfig::SDL2 INTERFACE_COMPILE_OPTIONS)
list(FILTER sdl_options EXCLUDE REGEX "^-Dmain=")
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_COMPILE_OPTIONS "${sdl_options}")

add_library(PkgConfig::MPG123 INTERFACE IMPORTED)
find_library(MPG123_IMPORT_LIBRARY NAMES libmpg123.dll.a REQUIRED
  PATHS ${VERMINA_WINDOWS_PREFIX}/lib NO_DEFAULT_PATH)
set_target_properties(PkgConfig::MPG123 PROPERTIES
  INTERFACE_LINK_LIBRARIES ${MPG123_IMPORT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${VERMINA_WINDOWS_PREFIX}/include)
file(GLOB MPG123_DLL ${VERMINA_WINDOWS_PREFIX}/bin/libmpg123*.dll)

# The C and C++ runtimes and the thread library go into each program.
add_link_options(-static)
# LAME, for the tests that write MP3 files.
include_directories(SYSTEM ${VERMINA_WINDOWS_PREFIX}/include)
link_directories(${VERMINA_WINDOWS_PREFIX}/lib)

# Each program finds the DLL beside itself.
function(copy_mpg123_dll target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MPG123_DLL} $<TARGET_FILE_DIR:${target}>)
endfunction()
