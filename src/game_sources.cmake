# Reads game_sources.txt into GAME_SOURCES (the game's library) and GAME_MAIN
# (its entry), as absolute paths. A source added or removed is a line there.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/game_sources.txt)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/game_sources.txt game_source_lines REGEX "^[^#]")
set(GAME_SOURCES "")
foreach(line ${game_source_lines})
  if(line STREQUAL "shell/main.cpp")
    set(GAME_MAIN ${CMAKE_CURRENT_LIST_DIR}/${line})
  else()
    list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${line})
  endif()
endforeach()
