ov_add_test(files_ini_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini_read_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ini_write_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
  LIBS ovfiles ovfilemgr)
