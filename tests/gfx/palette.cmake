ov_add_test(gfx_palette_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_test.cpp LIBS ovgfx)
