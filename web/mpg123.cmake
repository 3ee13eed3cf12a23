# libmpg123 from Debian's source for wasm: its portable C decoder (the one
# its own build picks for a machine without assembly), configured here with
# known answers instead of the port's many compile checks, which take
# minutes through emcc.
set(MPG_DIR ${VERMINA_DEPS}/mpg123)
set(MPG_SRC ${MPG_DIR}/src/libmpg123)
file(READ ${MPG_DIR}/configure.ac MPG_CONFIGURE)
string(REGEX MATCH "AC_INIT\\(\\[mpg123\\], \\[([0-9.]+)\\]" _ "${MPG_CONFIGURE}")
set(PACKAGE_VERSION ${CMAKE_MATCH_1})
set(PROJECT_VERSION ${CMAKE_MATCH_1})
string(REGEX MATCH "\nAPI_VERSION=([0-9]+)" _ "${MPG_CONFIGURE}")
set(API_VERSION ${CMAKE_MATCH_1})
set(INCLUDE_STDLIB_H "#include <stdlib.h>")
set(INCLUDE_SYS_TYPE_H "#include <sys/types.h>")
set(BUILD_NO_LARGENAME 1)

# config.h: what emscripten's libc has, and the decoder features we use.
foreach(v ACCURATE_ROUNDING CCALIGN FRAME_INDEX GAPLESS HAVE_ATOLL HAVE_DIRENT_H HAVE_INTTYPES_H HAVE_LIMITS_H
    HAVE_LOCALE_H HAVE_SETLOCALE HAVE_STDIO_H HAVE_STDINT_H HAVE_STDLIB_H HAVE_STRERROR HAVE_STRING_H
    HAVE_STRINGS_H HAVE_SYS_STAT_H HAVE_SYS_TIME_H HAVE_SYS_TYPES_H HAVE_UNISTD_H IEEE_FLOAT
    USE_NEW_HUFFTABLE NO_ICY NO_8BIT NO_32BIT NO_REAL NO_EQUALIZER NO_MOREINFO NO_DOWNSAMPLE)
  set(${v} 1)
endforeach()
set(PROJECT_NAME mpg123)
set(WITH_SEEKTABLE 1000)
set(LFS_ALIAS_BITS 64)
set(SIZEOF_LONG 4)
set(SIZEOF_OFF_T 8)
set(STDERR_FILENO 2)
set(STDIN_FILENO 0)
set(STDOUT_FILENO 1)
configure_file(${MPG_DIR}/ports/cmake/src/config.cmake.h.in ${CMAKE_BINARY_DIR}/mpg123/config.h)
configure_file(${MPG_SRC}/mpg123.h.in ${CMAKE_BINARY_DIR}/mpg123/mpg123.h)

add_library(web_mpg123 STATIC
  ${MPG_SRC}/parse.c ${MPG_SRC}/frame.c ${MPG_SRC}/format.c ${MPG_SRC}/dct64.c
  ${MPG_SRC}/id3.c ${MPG_SRC}/optimize.c ${MPG_SRC}/readers.c ${MPG_SRC}/tabinit.c
  ${MPG_SRC}/libmpg123.c ${MPG_SRC}/index.c ${MPG_SRC}/layer1.c ${MPG_SRC}/layer2.c
  ${MPG_SRC}/layer3.c ${MPG_SRC}/ntom.c ${MPG_SRC}/synth.c ${MPG_SRC}/stringbuf.c
  ${MPG_SRC}/feature.c ${MPG_DIR}/src/compat/compat.c ${MPG_DIR}/src/compat/compat_str.c)
target_include_directories(web_mpg123 PRIVATE ${MPG_DIR}/src ${MPG_DIR}/src/compat ${MPG_SRC})
target_include_directories(web_mpg123 PUBLIC ${CMAKE_BINARY_DIR}/mpg123 ${MPG_DIR}/src/include ${MPG_SRC})
target_compile_definitions(web_mpg123 PRIVATE OPT_GENERIC REAL_IS_FLOAT)
target_compile_options(web_mpg123 PRIVATE -w)
