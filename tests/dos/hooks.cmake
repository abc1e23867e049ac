ov_add_test(dos_hooks_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hooks_test.cpp ${CMAKE_CURRENT_LIST_DIR}/drives_test.cpp
  LIBS ovdos)
