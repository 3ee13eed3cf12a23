# Read by cpack when it makes the package (CPACK_PROJECT_CONFIG_FILE): the
# maintainer is the person who makes it, taken in this order from
#   VERMINA_MAINTAINER in the environment ("Name <address>"),
#   the VERMINA_MAINTAINER the build was configured with,
#   DEBFULLNAME and DEBEMAIL, as Debian's own tools (dch, dh_make) read them,
#   the account that runs cpack, at this machine's name (as dch does too).
if(NOT "$ENV{VERMINA_MAINTAINER}" STREQUAL "")
  set(maintainer "$ENV{VERMINA_MAINTAINER}")
elseif(NOT CPACK_VERMINA_MAINTAINER STREQUAL "")
  set(maintainer "${CPACK_VERMINA_MAINTAINER}")
elseif("$ENV{DEBEMAIL}" MATCHES "<")
  set(maintainer "$ENV{DEBEMAIL}")
else()
  execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(name "$ENV{DEBFULLNAME}")
  if(name STREQUAL "")
    set(name "${login}")
  endif()
  set(address "$ENV{DEBEMAIL}")
  if(address STREQUAL "")
    cmake_host_system_information(RESULT host QUERY FQDN)
    set(address "${login}@${host}")
  endif()
  set(maintainer "${name} <${address}>")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_VERMINA_MAINTAINER "${maintainer}")
