# Writes a module-definition file of every function that an import library
# names, for dlltool to make a delay-load library of. Run with cmake -P:
#   -DNM=<nm> -DIMPORT_LIB=<libuser32.a> -DDLL=<user32.dll> -DDEF=<output>
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIB} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${IMPORT_LIB}")
endif()
string(REGEX MATCHALL "[^\n]+ T [^\n]+" lines "${symbols}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* T " "" name "${line}")
  # The import thunks' own symbols, and on i686 the leading underscore of every C name.
  if(name MATCHES "^__")
    continue()
  endif()
  string(REGEX REPLACE "^_" "" name "${name}")
  list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names "\n" exports)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
