# Kit folders added beside the kit's own sources: every folder under core/
# and widgets/ that has a CMakeLists.txt adds its files to selvo_ui_kit and its
# tests to selvo_ui_kit_tests with target_sources. A new folder needs no entry
# here (the glob re-runs CMake when one appears).
file(GLOB kit_part_lists CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/core/*/CMakeLists.txt
  ${CMAKE_CURRENT_LIST_DIR}/widgets/*/CMakeLists.txt)
list(SORT kit_part_lists)
foreach(part_list ${kit_part_lists})
  get_filename_component(part ${part_list} DIRECTORY)
  add_subdirectory(${part})
endforeach()
