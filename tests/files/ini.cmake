ov_add_test(files_ini_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini_read_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ini_write_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/json_writer_test.cpp
  LIBS ovfiles ovfilemgr)
# The shipped OV.INI is checked too.
add_dependencies(files_ini_test default_ini)

# libFuzzer target of the reader: cmake -DOV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++, then build
# fuzz_ini_reader and run it on a corpus directory (tests/fixtures/files holds two seeds).
if(OV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang++ (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_executable(fuzz_ini_reader ${CMAKE_CURRENT_LIST_DIR}/ini_fuzz.cpp)
  target_compile_options(fuzz_ini_reader PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_ini_reader PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_ini_reader PRIVATE ovfiles)
endif()
