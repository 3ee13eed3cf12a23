# Takes the screenshots again into WORK and checks that docs/screenshots
# holds exactly those files, byte for byte (beside the browser page's own).
# The English ones (NAME_en.png) are taken from the catalogues in LOCALE.
#   cmake -DSHOOT=... -DROOT=... -DLOCALE=... -DWORK=... -P check.cmake
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${SHOOT}" "${ROOT}" "${WORK}" "${LOCALE}" RESULT_VARIABLE shot)
if(NOT shot EQUAL 0)
  message(FATAL_ERROR "take_screenshots failed")
endif()
file(GLOB made RELATIVE "${WORK}" "${WORK}/*")
file(GLOB committed RELATIVE "${ROOT}/docs/screenshots" "${ROOT}/docs/screenshots/*")
# The page in a browser (web_*.png) is shot by hand from the browser test.
list(FILTER committed EXCLUDE REGEX "^web_")
set(differ "")
if(NOT made STREQUAL committed)
  list(APPEND differ "made ${made}, committed ${committed}")
endif()
foreach(file IN LISTS made)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${file}" "${ROOT}/docs/screenshots/${file}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ "docs/screenshots/${file}")
  endif()
endforeach()
if(differ)
  list(JOIN differ "\n  " listing)
  message(FATAL_ERROR "not what the game shows (run: cmake --build BUILD --target assets):\n  ${listing}")
endif()
list(LENGTH made count)
message(STATUS "${count} screenshots are exactly what the game shows")
