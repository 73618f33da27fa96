# Read by ctest after the discovered tests. gtest_discover_tests flattens a list
# given to PROPERTIES ("desktop;gamekeys" became the lock "desktop" and a stray
# word), so these tests ran beside others that write the real game keys.
if(quenlow_ui_regedit_tests_TESTS)
  set_tests_properties(${quenlow_ui_regedit_tests_TESTS} PROPERTIES RESOURCE_LOCK "desktop;gamekeys")
endif()
