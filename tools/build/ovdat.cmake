# The picture library tool and the library it builds from assets/pictures: OV.DAT beside the
# ov program in the build directory, and its contact sheet in the gallery. Included once gfx/
# and files/ are known.
find_package(PNG REQUIRED)
add_library(ovdatformat STATIC ${CMAKE_SOURCE_DIR}/tools/build/ovdat_format.cpp)
target_include_directories(ovdatformat PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ovdatformat PUBLIC ovgfx PRIVATE ovplatform)

add_executable(ovdat ${CMAKE_SOURCE_DIR}/tools/build/ovdat.cpp)
target_link_libraries(ovdat PRIVATE ovdatformat ovpixelart ovplatform ovhostfile PNG::PNG)
set_target_properties(ovdat PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

file(GLOB OV_PICTURE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*.txt)
set(OV_DAT ${CMAKE_BINARY_DIR}/OV.DAT)
set(OV_DAT_SHEET ${OV_GALLERY_DIR}/ov_dat.png)
add_custom_command(OUTPUT ${OV_DAT}
  COMMAND ovdat build --frames 4 --output ${OV_DAT} ${OV_PICTURE_SOURCES}
  DEPENDS ovdat ${OV_PICTURE_SOURCES}
  COMMENT "Building the picture library OV.DAT" VERBATIM)
add_custom_command(OUTPUT ${OV_DAT_SHEET}
  COMMAND ovdat export ${OV_DAT} ${OV_DAT_SHEET}
  DEPENDS ovdat ${OV_DAT}
  COMMENT "Contact sheet of OV.DAT" VERBATIM)
add_custom_target(ov_dat ALL DEPENDS ${OV_DAT} ${OV_DAT_SHEET})
