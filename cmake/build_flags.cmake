# Compiler settings as targets, each linked by the targets it applies to.
#   vermina_defaults   every library and program of ours: the warnings, and
#                      the sanitizers or the fuzzers' instrumentation when
#                      the build asks for them
#   vermina_hardening  the game's own code (src/) in a native build:
#                      Debian's hardening
# Reads VERMINA_WERROR, VERMINA_SANITIZE and VERMINA_FUZZ.
include_guard(GLOBAL)

add_library(vermina_warnings INTERFACE)
target_compile_options(vermina_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(VERMINA_WERROR)
  target_compile_options(vermina_warnings INTERFACE -Werror)
endif()

add_library(vermina_sanitizers INTERFACE)
if(VERMINA_SANITIZE)
  target_compile_options(vermina_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vermina_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
if(VERMINA_FUZZ)
  # Coverage for the fuzzers reaches into every library of ours.
  target_compile_options(vermina_sanitizers INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(vermina_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

add_library(vermina_defaults INTERFACE)
target_link_libraries(vermina_defaults INTERFACE vermina_warnings vermina_sanitizers)

# Checked string and memory calls, a stack protector, a read-only table of
# relocations bound at start-up. Tests and tools, which ignore some results
# on purpose, are compiled without it. Left out where it cannot apply: the Windows and
# browser builds, and with the sanitizers, which check more themselves.
add_library(vermina_hardening INTERFACE)
if(NOT WIN32 AND NOT EMSCRIPTEN AND NOT VERMINA_SANITIZE AND NOT VERMINA_FUZZ)
  target_compile_options(vermina_hardening INTERFACE
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>" -fstack-protector-strong)
  target_link_options(vermina_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
