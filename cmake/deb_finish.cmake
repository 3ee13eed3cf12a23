# Run by cpack on the staged files before it makes the package
# (CPACK_PRE_BUILD_SCRIPTS): the changelog a Debian package carries, signed
# by the maintainer, and the binary stripped as Debian strips it (symbols,
# and the compiler's notes and comments, which a player's copy has no use
# for).
set(staged_docs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_VERMINA_DOCDIR}")
set(VERMINA_MAINTAINER "${CPACK_VERMINA_MAINTAINER}")
configure_file("${CPACK_VERMINA_CHANGELOG}" "${staged_docs}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${staged_docs}/changelog" COMMAND_ERROR_IS_FATAL ANY)

file(GLOB staged_games "${CPACK_TEMPORARY_DIRECTORY}${CPACK_VERMINA_BINDIR}/*")
foreach(binary IN LISTS staged_games)
  execute_process(COMMAND "${CPACK_VERMINA_STRIP}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
