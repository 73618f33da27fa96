# quenlow_delay_load(<target> <dll>...): the target loads these system DLLs on
# the first call into them instead of at start, so that running Quenlow from a
# script doesn't pay for what only the window needs. Link the target's own
# libraries before calling this: the delay-load libraries must come before the
# plain import libraries on the link line.
function(quenlow_delay_load target)
  if(MSVC)
    foreach(dll IN LISTS ARGN)
      target_link_options(${target} PRIVATE /DELAYLOAD:${dll}.dll)
    endforeach()
    target_link_libraries(${target} PRIVATE delayimp)
  elseif(MINGW)
    get_filename_component(bin ${CMAKE_CXX_COMPILER} DIRECTORY)
    string(REGEX REPLACE "-g\\+\\+(-posix)?$" "" triple_path ${CMAKE_CXX_COMPILER})
    find_program(QUENLOW_DLLTOOL NAMES ${triple_path}-dlltool dlltool HINTS ${bin} REQUIRED)
    find_program(QUENLOW_NM NAMES ${triple_path}-nm ${CMAKE_NM} nm HINTS ${bin} REQUIRED)
    set(machine i386:x86-64)
    set(kill_at "")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(machine i386)
      set(kill_at --kill-at)  # stdcall names go without their @N
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/delay-load)
    set(libs "")
    foreach(dll IN LISTS ARGN)
      find_library(import_${dll} NAMES lib${dll}.a ${dll} REQUIRED)
      set(def ${dir}/${dll}.def)
      set(lib ${dir}/lib${dll}_delay.a)
      add_custom_command(OUTPUT ${lib}
        COMMAND ${CMAKE_COMMAND} -DNM=${QUENLOW_NM} -DIMPORT_LIB=${import_${dll}} -DDLL=${dll}.dll -DDEF=${def}
                -P ${PROJECT_SOURCE_DIR}/cmake/delay_def.cmake
        COMMAND ${QUENLOW_DLLTOOL} --machine ${machine} ${kill_at} --input-def ${def} --output-delaylib ${lib}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay_def.cmake
        VERBATIM)
      list(APPEND libs ${lib})
    endforeach()
    add_custom_target(${target}_delay_load DEPENDS ${libs})
    add_dependencies(${target} ${target}_delay_load)
    target_link_libraries(${target} PRIVATE ${libs} delayimp)
  endif()
endfunction()
