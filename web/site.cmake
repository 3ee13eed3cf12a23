# Puts the page's own files beside the game's in the site folder and stamps
# every file's content hash where the page and its service worker need it:
# the page asks for each file by its hash, and the worker's version is made
# from all of them, so every new build is cached whole and on its own.
# The music the page downloads behind the title (LATE, in the order the
# game needs it) goes beside them as files of its own, marked late.
# The page's own texts in every language (PO: the po/ folder) go into the
# page as JSON, {"en": {"Japanese": "English", ...}}: the entries of each
# catalogue found in web/ and translated, read through gettext's tools.
#   cmake -DWEB=web/ -DICONS=data/icons/hicolor -DSITE=site/ -DMUSIC=music/ -DLATE=a.mp3,b.mp3
#         -DPO=po/ -P site.cmake
cmake_policy(SET CMP0057 NEW)
file(COPY ${WEB}/language.js ${WEB}/page.js ${WEB}/page.css ${WEB}/demo.js ${WEB}/manifest.webmanifest
     DESTINATION ${SITE})

file(STRINGS ${PO}/LINGUAS codes REGEX "^[a-zA-Z]")
set(page_texts "")
foreach(code ${codes})
  # One line per entry, "Japanese" = "English"; as C strings, which JSON
  # reads as they are.
  execute_process(
    COMMAND msggrep --location=web/* ${PO}/${code}.po
    COMMAND msgattrib --translated --no-fuzzy --no-obsolete
    COMMAND msgcat --stringtable-output -
    OUTPUT_VARIABLE table RESULTS_VARIABLE results)
  foreach(result ${results})
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "site.cmake: cannot read the page's texts in ${PO}/${code}.po")
    endif()
  endforeach()
  string(REGEX REPLACE "/\\*[^\n]*\\*/\n" "" table "${table}")
  string(REGEX REPLACE "^[^\n]*\"\" = \"[^\n]*\n" "" table "${table}")
  string(REGEX REPLACE "([^\\])\" = \"" "\\1\":\"" table "${table}")
  string(REGEX REPLACE "\";\n+" "\"," table "${table}")
  string(REGEX REPLACE "[\n,]+$" "" table "${table}")
  string(STRIP "${table}" table)
  # No text can end the script element that holds it.
  string(REPLACE "<" "\\u003c" table "${table}")
  string(APPEND page_texts "\"${code}\":{${table}},")
endforeach()
string(REGEX REPLACE ",$" "" page_texts "${page_texts}")
string(REPLACE "," ";" late_names "${LATE}")
set(late "")
file(REMOVE_RECURSE ${SITE}/music)
foreach(name ${late_names})
  file(COPY ${MUSIC}/${name} DESTINATION ${SITE}/music)
  list(APPEND late music/${name})
endforeach()
foreach(size 32 128 256)
  configure_file(${ICONS}/${size}x${size}/apps/net.verminasaga.VerminaSaga.png ${SITE}/icon-${size}.png COPYONLY)
endforeach()

set(versioned language.js page.js page.css demo.js vermina.js vermina.wasm vermina.data ${late})
set(plain manifest.webmanifest icon-32.png icon-128.png icon-256.png)
set(page_files "")
set(worker_files "")
foreach(name ${versioned} ${plain})
  file(SHA256 ${SITE}/${name} hash)
  file(SIZE ${SITE}/${name} size)
  set(hash_${name} ${hash})
  if(name IN_LIST late)
    string(APPEND page_files "\"${name}\":{\"v\":\"${hash}\",\"size\":${size},\"late\":true},")
    string(APPEND worker_files "{\"url\":\"${name}?v=${hash}\",\"hash\":\"${hash}\"},")
  elseif(name IN_LIST versioned)
    string(APPEND page_files "\"${name}\":{\"v\":\"${hash}\",\"size\":${size}},")
    string(APPEND worker_files "{\"url\":\"${name}?v=${hash}\",\"hash\":\"${hash}\"},")
  else()
    string(APPEND worker_files "{\"url\":\"${name}\",\"hash\":\"${hash}\"},")
  endif()
endforeach()
string(REGEX REPLACE ",$" "" page_files "${page_files}")

file(READ ${WEB}/index.html page)
string(REPLACE "@SITE_FILES@" "{${page_files}}" page "${page}")
string(REPLACE "@PAGE_TEXTS@" "{${page_texts}}" page "${page}")
string(REPLACE "@language.js@" "${hash_language.js}" page "${page}")
string(REPLACE "@page.js@" "${hash_page.js}" page "${page}")
string(REPLACE "@page.css@" "${hash_page.css}" page "${page}")
string(REPLACE "@demo.js@" "${hash_demo.js}" page "${page}")
foreach(name vermina.wasm vermina.data vermina.js)
  string(REPLACE "@${name}@" "${hash_${name}}" page "${page}")
endforeach()
file(WRITE ${SITE}/index.html "${page}")
file(SHA256 ${SITE}/index.html hash_index)
string(APPEND worker_files "{\"url\":\"./\",\"hash\":\"${hash_index}\"}")
string(SHA256 version "${hash_index}${worker_files}")

file(READ ${WEB}/sw.js worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "[${worker_files}]" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
