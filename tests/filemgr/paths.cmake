ov_add_test(filemgr_paths_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/paths_test.cpp LIBS ovfilemgr)
