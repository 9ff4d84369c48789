# Kit folders added beside the kit's own sources: each adds its files to
# selvo_ui_kit and its tests to selvo_ui_kit_tests with target_sources.
foreach(part
    src/core/preferences
    src/core/places
    src/core/utilities
    widgets/filters
    widgets/language
    widgets/date_range
    widgets/menu
    widgets/pickers)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}/CMakeLists.txt)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/${part})
  endif()
endforeach()
