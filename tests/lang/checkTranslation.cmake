# Fails when the English translation is not complete for the sources as they are: a translatable
# text that it lacks (lupdate adds it unfinished), one left unfinished, or one that no source
# holds any more (lupdate marks it vanished). lupdate works on a copy; the file stays as it is.
# cmake -DLUPDATE=... -DTS=morvik_en.ts -DSOURCE_DIR=... -DDIRS="app|view|..." -DWORK=... -P
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${TS} DESTINATION ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
string(REPLACE "|" ";" dirs "${DIRS}")
list(TRANSFORM dirs PREPEND ${SOURCE_DIR}/)
execute_process(COMMAND ${LUPDATE} -silent -locations none ${dirs} -ts ${copy}
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "lupdate failed on ${copy}")
endif()
file(STRINGS ${copy} lines ENCODING UTF-8)
set(incomplete "")
set(source "")
foreach(line IN LISTS lines)
    if(line MATCHES "<source>")
        string(STRIP "${line}" source)
    endif()
    if(line MATCHES "type=\"(unfinished|vanished|obsolete)\"")
        string(APPEND incomplete "\n  ${CMAKE_MATCH_1}: ${source}")
    endif()
endforeach()
if(incomplete)
    message(FATAL_ERROR "${name} is not complete for the sources (update it with the target "
                        "morvik_lupdate and translate what is new):${incomplete}")
endif()
message(STATUS "${name}: every text of the sources is translated")
