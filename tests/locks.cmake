# The locks of the tests that hold more than one, or that are some cases of an
# executable: read by ctest after the tests of a directory are discovered
# (each directory that has such tests adds this file to its TEST_INCLUDE_FILES).
# gtest_discover_tests flattens a list given to PROPERTIES ("desktop;gamekeys"
# became the lock "desktop" and a stray word), so these are set here.

# The windows of Quenlow: the desktop, and the save's turn that their saves wait for.
foreach(tests quenlow_ui_tests_TESTS quenlow_ui_desktop_tests_TESTS quenlow_ui_desktop_932_tests_TESTS)
  if(${tests})
    set_tests_properties(${${tests}} PROPERTIES RESOURCE_LOCK "desktop;saveturn")
  endif()
endforeach()
# regedit imports the window's files into the real game keys.
if(quenlow_ui_regedit_tests_TESTS)
  set_tests_properties(${quenlow_ui_regedit_tests_TESTS} PROPERTIES RESOURCE_LOCK "desktop;gamekeys;saveturn")
endif()
# Quenlow.exe run as a script: the real game keys, and the turn of the session.
if(quenlow_cli_tests_TESTS)
  set_tests_properties(${quenlow_cli_tests_TESTS} PROPERTIES RESOURCE_LOCK "gamekeys;saveturn")
endif()
# The named mutex itself, held by another thread.
if(gateway_tests_TESTS)
  set(named_turn ${gateway_tests_TESTS})
  list(FILTER named_turn INCLUDE REGEX "^SaveTurnWin\\.")
  if(named_turn)
    set_tests_properties(${named_turn} PROPERTIES RESOURCE_LOCK saveturn)
  endif()
endif()
