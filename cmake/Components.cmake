# Build-time budget: every component compiles in unity batches over one of the
# shared precompiled headers, so the header cost is paid a few times per build
# rather than once per source file.
#
# - Unity batches: the fewest of at most SELVO_UNITY_BATCH sources per
#   translation unit. Neighbouring sources instantiate and emit the same
#   templates (QCoro tasks, containers, JSON readers) again, and most of a
#   unit's time is that, not its own code: batches of 32 took a third less
#   CPU than batches of 8 over the same sources. A name in an anonymous
#   namespace or a file-level `static` must be unique within its target
#   (batches change as files are added).
# - Shared precompiled headers (cmake/pch/): `core` (the standard library,
#   QObject, QString, QByteArray, QList, QCoroTask), `gui` (core plus QWidget
#   and QPainter), `json` (core plus the JSON libraries, for the SDK, whose
#   units nearly all read and write JSON) and `test` (gui plus gtest, the JSON
#   libraries, the network classes and common widgets, at the tests'
#   optimisation level). A library reuses `core`, `gui` or `json`, every test
#   executable `test`; in the other libraries the heavy headers
#   (nlohmann/json.hpp, simdjson.h, httplib.h) are included by the units that
#   use them. Where `json` and `test` hold the JSON libraries they declare the
#   JSON classes extern (json_instances.h): compiled once, in
#   selvo_json_instances.
# - A component's moc output compiles in its last unity batch
#   (selvo_mocs_in_unity); another target's empty mocs_compilation.cpp
#   compiles without a shared header (selvo_plain_mocs).
# - Test units compile with SELVO_TEST_OPTIMIZE (-O0): they are built on every
#   run and spend their time in the optimised libraries, so code generation
#   for their many gtest instantiations is not worth optimising.
option(SELVO_UNITY_BUILD "Compile each component in unity batches" ON)
set(SELVO_UNITY_BATCH 32 CACHE STRING "Most sources per unity translation unit")
# Test programs take larger batches: each unit loads the 300 MB `test` header
# (1.2 s of CPU before a line of its own), and their units instantiate and
# emit the same gtest, model and stand-in templates again (code generation is
# half a test unit's time even at -O0). A program's sources are split into
# the fewest batches of at most this many, of even size. Such a unit takes up
# to 3 GB, so at most one per 3 GB of the machine's memory compiles at once
# (the `selvo_test_units` pool; Ninja only).
set(SELVO_TEST_UNITY_BATCH 48 CACHE STRING "Most sources per unity translation unit of a test program")
cmake_host_system_information(RESULT selvo_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR selvo_test_unit_jobs "${selvo_memory_mb} / 3072")
if(selvo_test_unit_jobs LESS 1)
  set(selvo_test_unit_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS selvo_test_units=${selvo_test_unit_jobs})
option(SELVO_SHARED_PCH "Reuse the shared precompiled headers" ON)
set(SELVO_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation flags of the test units")

# Every program and library links through lld (scripts/setup installs it), else
# gold: the build links some 240 programs, and thirteen test programs' objects
# linked in 0.55 s of CPU with lld, 0.9 s with gold, 2.5 s with the default linker.
# Not on Windows (neither writes the MinGW programs here), nor with clang's
# sanitizer runtimes (scripts/fuzz), which make gold warn.
if(NOT WIN32 AND (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize"))
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" SELVO_HAVE_LLD)
  if(SELVO_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX "-fuse-ld=gold" SELVO_HAVE_GOLD)
    if(SELVO_HAVE_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

# -Wsubobject-linkage fires on anonymous-namespace types once a unit is included
# into a unity batch (GCC then treats it as a header).
set(SELVO_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND SELVO_WARNINGS -Wno-subobject-linkage)
else()
  # Clang's -Wall warns of a member hiding a base's virtual overload; GCC's does not.
  list(APPEND SELVO_WARNINGS -Wno-overloaded-virtual)
endif()

# A warning of our own code fails the build on Linux, with clang (the test
# tree's compiler) and GCC. Never in the Windows cross build (not checked clean
# with its Qt 6.8), nor under the sanitizers, whose instrumentation changes
# GCC's flow warnings; the third-party headers come in as system headers and
# stay quiet.
option(SELVO_WERROR "Warnings of the project's own code fail the build (Linux)" ON)
if(SELVO_WERROR AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  list(APPEND SELVO_WARNINGS -Werror)
endif()

# What the `test` header includes, given to its host and to every test program
# alike: the header is rejected by a unit whose library macros differ from its
# own (QT_NETWORK_LIB, SIMDJSON_THREADS_ENABLED).
set(SELVO_TEST_PCH_LIBRARIES Qt6::Widgets Qt6::Network QCoro6::Core GTest::gtest
    nlohmann_json::nlohmann_json simdjson::simdjson)

# The hosts that build the shared headers, as position-independent code;
# executables compile with -fPIC too (see selvo_use_pch) so that the headers fit
# them.
function(selvo_pch_host kind)
  set(host selvo_pch_${kind})
  if(NOT SELVO_SHARED_PCH OR TARGET ${host})
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/_pch/${kind}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Builds the shared precompiled header `${kind}`.\n")
  endif()
  add_library(${host} OBJECT ${stub})
  set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_compile_options(${host} PRIVATE ${SELVO_WARNINGS})
  if(kind STREQUAL "test")
    target_compile_options(${host} PRIVATE ${SELVO_TEST_OPTIMIZE})
    target_link_libraries(${host} PRIVATE ${SELVO_TEST_PCH_LIBRARIES})
    target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/test.h)
    selvo_json_instances()
  elseif(kind STREQUAL "json")
    target_link_libraries(${host} PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json simdjson::simdjson)
    target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/json.h)
    selvo_json_instances()
  elseif(kind STREQUAL "gui")
    target_link_libraries(${host} PRIVATE Qt6::Widgets QCoro6::Core)
    target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/gui.h)
  else()
    target_link_libraries(${host} PRIVATE Qt6::Core QCoro6::Core)
    target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/core.h)
  endif()
endfunction()

# The JSON classes that the `json` and `test` headers declare extern
# (json_instances.h), compiled once at the build's own optimisation.
function(selvo_json_instances)
  if(TARGET selvo_json_instances)
    return()
  endif()
  add_library(selvo_json_instances STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/json_instances.cpp)
  set_target_properties(selvo_json_instances PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_compile_options(selvo_json_instances PRIVATE ${SELVO_WARNINGS})
  target_link_libraries(selvo_json_instances PRIVATE nlohmann_json::nlohmann_json)
endfunction()

# selvo_pch_kind(<out> <headers...>): `gui` when the PCH list names a widget or
# painting header, else `json` when it names a Qt header and a JSON library
# (<nlohmann/json.hpp>, <simdjson.h>), `core` when it names only Qt headers,
# empty for the targets without Qt (no shared header).
function(selvo_pch_kind out)
  set(kind "")
  foreach(h ${ARGN})
    if(h MATCHES "^<Q")
      set(kind core)
    endif()
  endforeach()
  if(ARGN MATCHES "<(QWidget|QPainter|QtWidgets|QtGui|QApplication)")
    set(kind gui)
  elseif(kind AND ARGN MATCHES "<(nlohmann/json.hpp|simdjson.h)>")
    set(kind json)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

function(selvo_use_pch target kind)
  if(NOT SELVO_SHARED_PCH OR NOT kind)
    return()
  endif()
  selvo_pch_host(${kind})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    # -fPIE would make the library-built header unusable (GCC checks it).
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIC)
  endif()
  # The header's own include paths, so a unit still compiles if it is rejected.
  if(kind STREQUAL "test")
    target_link_libraries(${target} PRIVATE ${SELVO_TEST_PCH_LIBRARIES} selvo_json_instances)
  elseif(kind STREQUAL "json")
    target_link_libraries(${target} PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json simdjson::simdjson
                          selvo_json_instances)
  elseif(kind STREQUAL "gui")
    target_link_libraries(${target} PRIVATE Qt6::Widgets QCoro6::Core)
  else()
    target_link_libraries(${target} PRIVATE Qt6::Core QCoro6::Core)
  endif()
  target_precompile_headers(${target} REUSE_FROM selvo_pch_${kind})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL selvo_plain_mocs [[${target}]])")
endfunction()

# AUTOMOC gives every target a mocs_compilation.cpp, empty when none of its
# headers declares a meta-object (most test programs). Such a target's file
# compiles without the shared header, whose loading was all its cost. Looked at
# when the folder ends, once every source is listed; a header missed only
# costs time.
function(selvo_plain_mocs target)
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(mocs_in_unity ${target} SELVO_MOCS_IN_UNITY)
  if(NOT automoc OR mocs_in_unity)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(headers)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${dir}/${source}")
    endif()
    # AUTOMOC also looks at the header beside each source.
    if(source MATCHES "^(.*)\\.(cpp|cc|cxx)$")
      list(APPEND headers "${CMAKE_MATCH_1}.h" "${CMAKE_MATCH_1}.hpp")
    elseif(source MATCHES "\\.(h|hpp|hh|hxx)$")
      list(APPEND headers "${source}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  foreach(header IN LISTS headers)
    if(EXISTS "${header}")
      file(STRINGS "${header}" meta LIMIT_COUNT 1 REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(meta)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Unity batches of a target: the fewest of at most `most` sources (default
# SELVO_UNITY_BATCH), of even size (40 sources make two batches of 20, not 32
# and 8). Counted when the folder ends, once every source is listed.
function(selvo_unity target)
  set(most ${SELVO_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(most ${ARGV1})
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${SELVO_UNITY_BUILD}
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${most})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL selvo_unity_batches [[${target}]] ${most})")
endfunction()

function(selvo_unity_batches target most)
  get_target_property(sources ${target} SOURCES)
  set(count 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count GREATER 0)
    math(EXPR units "(${count} + ${most} - 1) / ${most}")
    math(EXPR batch "(${count} + ${units} - 1) / ${units}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# A component's moc output compiles in its last unity batch, where the
# headers it reads are already parsed, rather than as a unit of its own
# (AUTOMOC's mocs_compilation.cpp, which CMake keeps out of unity batches).
function(selvo_mocs_in_unity target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc OR NOT SELVO_UNITY_BUILD)
    return()
  endif()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(mocs "${binary_dir}/${target}_autogen/mocs_compilation.cpp")
  set_source_files_properties("${mocs}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set(wrapper "${binary_dir}/${target}_mocs.cpp")
  file(CONFIGURE OUTPUT "${wrapper}" CONTENT "#include \"${mocs}\"\n")
  target_sources(${target} PRIVATE "${wrapper}")
  set_property(TARGET ${target} PROPERTY SELVO_MOCS_IN_UNITY ON)
endfunction()

# A tree that several people edit at once can name a source before it is
# written; with this option such names are left out (with a warning) instead of
# failing the configure step. Off by default, so a clean build stays strict.
option(SELVO_SKIP_MISSING_SOURCES "Leave out sources that do not exist yet" OFF)
# A test program's unity batches, of at most SELVO_TEST_UNITY_BATCH sources.
function(selvo_test_unity target)
  selvo_unity(${target} ${SELVO_TEST_UNITY_BATCH})
  set_target_properties(${target} PROPERTIES JOB_POOL_COMPILE selvo_test_units)
endfunction()

function(selvo_existing_sources out)
  set(kept)
  foreach(source IN LISTS ARGN)
    if(NOT SELVO_SKIP_MISSING_SOURCES OR IS_ABSOLUTE "${source}" OR source MATCHES "\\$<"
       OR EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
      list(APPEND kept "${source}")
    else()
      message(WARNING "Not built yet, left out: ${CMAKE_CURRENT_SOURCE_DIR}/${source}")
      # Configure again once it is written.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# Layers, lowest first: a component may depend on its own layer and the ones
# below it only (checked when the configure ends, selvo_layer_checks).
#   sdk      the platform client and its models (selvo/, braxo/, transmit_client/)
#   kit      widgets, theme, texts, the root scope (selvo_deroruda/src/kit/, i18n/)
#   state    app-wide state holders and services, no screens
#   feature  screens and what only they use (selvo_deroruda/src/<area>/<feature>/)
#   app      the application and its programs (src/shell/app/, runner/)
#   test     test support (testing/): only tests and other test support use it
set(SELVO_LAYERS sdk kit state feature app test)

# The layer of a component folder when add_component names none.
function(selvo_default_layer out dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(rel MATCHES "^(selvo|braxo|transmit_client)(/|$)")
    set(layer sdk)
  elseif(rel MATCHES "^testing(/|$)")
    set(layer test)
  elseif(rel MATCHES "^(runner|code_editor)(/|$)|^selvo_deroruda/src/shell/app(/|$)")
    set(layer app)
  elseif(rel MATCHES "^selvo_deroruda/src/kit(/|$)")
    set(layer kit)
  elseif(rel MATCHES "^selvo_deroruda/src/")
    set(layer feature)
  else()
    set(layer kit)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# Areas: the application's folders under selvo_deroruda/src/<area>/. The kit,
# the shell and the shared pieces are open to every area; a component of a
# feature area (orders, catalogue, storefront, settings, integrations, ai,
# tools, counter, analytics) is reached from another area only when it is
# named AREA_PUBLIC (checked when the configure ends, selvo_area_checks).
set(SELVO_OPEN_AREAS kit shell shared)

function(selvo_area out dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set(area "")
  if(rel MATCHES "^selvo_deroruda/src/([a-z_]+)(/|$)")
    set(area ${CMAKE_MATCH_1})
  endif()
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

# add_component(NAME <target> [STATIC|SHARED] [AREA_PUBLIC] [LAYER <layer>] SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...] [PCH ...])
# One target per component folder; the folder's parent is the include root, so
# headers are included as "selvo/core/json.h". LAYER (see SELVO_LAYERS) is
# needed only where the folder's default is not the component's layer. PCH only
# chooses the shared header: naming a widget or painting header gives `gui`,
# any other Qt header `core`, none or only non-Qt headers no precompiled header.
function(add_component)
  cmake_parse_arguments(C "STATIC;SHARED;AREA_PUBLIC" "NAME;LAYER" "SOURCES;DEPENDS;PRIVATE_DEPENDS;PCH" ${ARGN})
  set(kind STATIC)
  if(C_SHARED)
    set(kind SHARED)
  endif()
  if(NOT C_LAYER)
    selvo_default_layer(C_LAYER ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT C_LAYER IN_LIST SELVO_LAYERS)
    message(FATAL_ERROR "${C_NAME}: unknown layer `${C_LAYER}` (one of ${SELVO_LAYERS})")
  endif()
  selvo_existing_sources(C_SOURCES ${C_SOURCES})
  add_library(${C_NAME} ${kind} ${C_SOURCES})
  target_include_directories(${C_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${C_NAME} PUBLIC ${C_DEPENDS} PRIVATE ${C_PRIVATE_DEPENDS})
  target_compile_options(${C_NAME} PRIVATE ${SELVO_WARNINGS})
  selvo_mocs_in_unity(${C_NAME})
  selvo_unity(${C_NAME})
  selvo_pch_kind(pch ${C_PCH})
  selvo_use_pch(${C_NAME} "${pch}")
  if(kind STREQUAL "STATIC")
    set_property(GLOBAL APPEND PROPERTY SELVO_STATIC_COMPONENTS ${C_NAME})
  endif()
  set_property(TARGET ${C_NAME} PROPERTY SELVO_LAYER ${C_LAYER})
  selvo_area(area ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${C_NAME} PROPERTY SELVO_AREA "${area}")
  set_property(TARGET ${C_NAME} PROPERTY SELVO_AREA_PUBLIC ${C_AREA_PUBLIC})
  set_property(GLOBAL APPEND PROPERTY SELVO_COMPONENTS ${C_NAME})
endfunction()

# Fails the configure when a component depends, publicly or privately, on a
# component of a higher layer.
function(selvo_layer_checks)
  get_property(components GLOBAL PROPERTY SELVO_COMPONENTS)
  set(faults)
  foreach(component ${components})
    get_target_property(layer ${component} SELVO_LAYER)
    list(FIND SELVO_LAYERS ${layer} rank)
    get_target_property(dependencies ${component} LINK_LIBRARIES)
    foreach(dependency ${dependencies})
      if(NOT dependency IN_LIST components)
        continue()
      endif()
      get_target_property(above ${dependency} SELVO_LAYER)
      list(FIND SELVO_LAYERS ${above} above_rank)
      if(above_rank GREATER rank)
        list(APPEND faults "${component} (${layer}) depends on ${dependency} (${above})")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Components depend on a higher layer:\n  ${text}")
  endif()
endfunction()

# Fails the configure when a component reaches into another area's component
# that is neither open (SELVO_OPEN_AREAS) nor named AREA_PUBLIC. The
# application and test support compose every area and are not checked.
function(selvo_area_checks)
  get_property(components GLOBAL PROPERTY SELVO_COMPONENTS)
  set(faults)
  foreach(component ${components})
    get_target_property(area ${component} SELVO_AREA)
    get_target_property(layer ${component} SELVO_LAYER)
    if(NOT area OR layer STREQUAL "app" OR layer STREQUAL "test")
      continue()
    endif()
    get_target_property(dependencies ${component} LINK_LIBRARIES)
    foreach(dependency ${dependencies})
      if(NOT dependency IN_LIST components)
        continue()
      endif()
      get_target_property(other ${dependency} SELVO_AREA)
      get_target_property(public ${dependency} SELVO_AREA_PUBLIC)
      if(NOT other OR other STREQUAL area OR public)
        continue()
      endif()
      if(other IN_LIST SELVO_OPEN_AREAS AND NOT area STREQUAL "kit")
        continue()
      endif()
      list(APPEND faults "${component} (${area}) depends on ${dependency} (${other})")
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Components reach into another area:\n  ${text}")
  endif()
endfunction()

# Declared dependencies, proved by the linker: each static component gets a
# program of one empty main() that links the whole of its library
# (--whole-archive) with what it declares and nothing else, so a component
# calling into one it does not name fails to link (`<name>_links`, all of them
# behind the target `selvo_depends`). A link per component, in the normal
# build: no second configuration.
option(SELVO_CHECK_DEPENDS "Link every component alone with its declared dependencies" ${SELVO_BUILD_TESTS})
function(selvo_dependency_checks)
  if(NOT SELVO_CHECK_DEPENDS)
    return()
  endif()
  get_property(components GLOBAL PROPERTY SELVO_STATIC_COMPONENTS)
  set(stub ${CMAKE_BINARY_DIR}/_depends/main.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Links a component's whole library with its declared dependencies alone.\nint main() { return 0; }\n")
  endif()
  add_library(selvo_depends_main OBJECT ${stub})
  set_target_properties(selvo_depends_main PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  add_custom_target(selvo_depends ALL)
  foreach(component ${components})
    set(check ${component}_links)
    add_executable(${check} EXCLUDE_FROM_ALL)
    set_target_properties(${check} PROPERTIES
      AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/_depends)
    target_link_libraries(${check} PRIVATE selvo_depends_main "$<LINK_LIBRARY:WHOLE_ARCHIVE,${component}>")
    add_dependencies(selvo_depends ${check})
  endforeach()
endfunction()

# Test programs compiled together: on Linux the programs of one area (with the
# same test main and the same use of the web engine) build one executable,
# `area_<area>[_core][_app|_web]_tests`, whose unity batches mix the programs'
# sources. A test unit's cost is mostly what every unit pays again (the `test`
# header, gtest's and the fixtures' instantiations), so fewer, fuller units
# halve the tests' compile time. A program keeps its target, an object library
# that is never built and only carries its settings (sources, dependencies,
# definitions) to the area's executable, and its CTest entry, which runs the
# executable with `--selvo_program=<name>`: only the tests defined in that
# program's sources run (testing/test_program.h). Names at file scope must then
# be unique across an area's test sources, as within one program. Off on
# Windows, where scripts/test-windows builds and runs the programs by name.
option(SELVO_MERGE_TESTS "Compile the test programs of an area into one executable" ON)

# The executable of a test program's area: `sdk` for the SDK's folders, else
# the first folder under selvo_deroruda/src/ (or the checkout), `_core` for
# programs without widgets, `_app` for those that load the web engine through
# the application library (they check that it is not loaded at start), `_web`
# for those that link it themselves.
function(selvo_test_group out dir gui)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(rel MATCHES "^selvo_deroruda/src/([a-z_]+)(/|$)")
    set(group ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^(selvo|braxo|transmit_client)(/|$)")
    set(group sdk)
  elseif(rel MATCHES "^(selvo_deroruda/)?([a-z_]+)(/|$)")
    set(group ${CMAKE_MATCH_2})
  else()
    set(group other)
  endif()
  if(NOT gui)
    string(APPEND group _core)
  endif()
  set(web "")
  foreach(dependency ${ARGN})
    if(dependency STREQUAL "app" AND NOT web)
      set(web _app)
    elseif(dependency IN_LIST SELVO_WEB_ENGINE_TARGETS)
      set(web _web)
    endif()
  endforeach()
  set(${out} area_${group}${web}_tests PARENT_SCOPE)
endfunction()

# selvo_test_command(<out> <program>): the command that runs a test program,
# compiled into its area's executable or not, for entries added beside its own.
# It names the target, not its file: add_test runs a target through the
# cross-compiling emulator (Wine for the Windows build), a file as it is.
function(selvo_test_command out program)
  get_target_property(group ${program} SELVO_TEST_GROUP)
  if(group)
    set(${out} ${group} --selvo_program=${program} PARENT_SCOPE)
  else()
    set(${out} ${program} PARENT_SCOPE)
  endif()
endfunction()

# selvo_test_parts(<program> <part> <filter> [<part> <filter>]...): a long
# program's tests in several CTest entries run side by side: `<program>.<part>`
# runs the tests its GoogleTest filter's patterns name (colon separated, no
# negatives), the program's own entry the tests of no part.
function(selvo_test_parts program)
  if(NOT TEST ${program})
    return()
  endif()
  selvo_test_command(command ${program})
  set(taken)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs part filter)
    add_test(NAME ${program}.${part} COMMAND ${command})
    foreach(property ENVIRONMENT ENVIRONMENT_MODIFICATION TIMEOUT)
      get_test_property(${program} ${property} value)
      if(value)
        set_property(TEST ${program}.${part} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    set_property(TEST ${program}.${part} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=${filter}")
    list(APPEND taken ${filter})
  endwhile()
  list(JOIN taken ":" taken)
  set_property(TEST ${program} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=*-${taken}")
endfunction()

# add_component_test(NAME <exe> [GUI] [EACH_TEST] SOURCES ... DEPENDS ...)
# One GoogleTest program per component, with the shared Qt-aware test main;
# GUI tests get a QApplication on the offscreen platform instead. The test
# sources compile in unity batches over the `test` header, at SELVO_TEST_OPTIMIZE,
# in their area's executable with SELVO_MERGE_TESTS (above).
# EACH_TEST registers every test of the program as its own CTest entry
# (`<exe>.<suite>.<test>`, listed when ctest runs), each in its own process, and
# leaves the platform to the caller's QT_QPA_PLATFORM (offscreen when unset);
# such a program stays an executable of its own.
function(add_component_test)
  if(NOT SELVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI;EACH_TEST" "NAME" "SOURCES;DEPENDS" ${ARGN})
  set(test_main selvo_test_main)
  if(T_GUI)
    set(test_main selvo_gui_test_main)
  endif()
  selvo_existing_sources(T_SOURCES ${T_SOURCES})
  # A program with generated sources (their properties are their folder's)
  # stays an executable of its own.
  set(generated OFF)
  foreach(source IN LISTS T_SOURCES)
    if(source MATCHES "^${CMAKE_BINARY_DIR}/")
      set(generated ON)
    endif()
  endforeach()
  set(merge OFF)
  if(SELVO_MERGE_TESTS AND NOT WIN32 AND NOT T_EACH_TEST AND NOT generated)
    set(merge ON)
    add_library(${T_NAME} OBJECT EXCLUDE_FROM_ALL ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    # Public, so that the area's executable gets them with the names this
    # folder sees (imported targets are the folder's own).
    target_link_libraries(${T_NAME} PUBLIC ${T_DEPENDS} ${test_main})
  else()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_DEPENDS} ${test_main})
  endif()
  target_compile_options(${T_NAME} PRIVATE ${SELVO_WARNINGS} ${SELVO_TEST_OPTIMIZE})
  # Tests that start a stand-in server read the demo data from here.
  target_compile_definitions(${T_NAME} PRIVATE SELVO_SEED_DIR="${PROJECT_SOURCE_DIR}/testing/seed")
  if(NOT merge)
    selvo_test_unity(${T_NAME})
    selvo_use_pch(${T_NAME} test)
  endif()
  if(T_EACH_TEST)
    set(properties ENVIRONMENT "QT_LOGGING_RULES=*.debug=false" TIMEOUT 600)
    foreach(dependency ${T_DEPENDS})
      if(dependency IN_LIST SELVO_WEB_ENGINE_TARGETS)
        list(APPEND properties ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
        break()
      endif()
    endforeach()
    include(GoogleTest)
    gtest_discover_tests(${T_NAME} TEST_PREFIX "${T_NAME}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties})
    return()
  endif()
  if(merge)
    selvo_test_group(group ${CMAKE_CURRENT_SOURCE_DIR} "${T_GUI}" ${T_DEPENDS})
    get_property(groups GLOBAL PROPERTY SELVO_TEST_GROUPS)
    if(NOT groups)
      cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL selvo_merged_tests)
    endif()
    if(NOT group IN_LIST groups)
      set_property(GLOBAL APPEND PROPERTY SELVO_TEST_GROUPS ${group})
    endif()
    set_property(GLOBAL APPEND PROPERTY SELVO_TEST_GROUP_${group} ${T_NAME})
    set_property(TARGET ${T_NAME} PROPERTY SELVO_TEST_GROUP ${group})
    add_test(NAME ${T_NAME} COMMAND $<TARGET_FILE:${group}> --selvo_program=${T_NAME})
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false"
    TIMEOUT 600)
  foreach(dependency ${T_DEPENDS})
    if(dependency IN_LIST SELVO_WEB_ENGINE_TARGETS)
      selvo_web_engine_test(${T_NAME})
      break()
    endif()
  endforeach()
endfunction()

# The areas' test executables, made when the top folder ends (every program's
# sources are known then, those added by later folders too): the programs'
# sources once each, their dependencies and definitions, and a generated
# source that tells the test main which sources are each program's.
function(selvo_merged_tests)
  get_property(groups GLOBAL PROPERTY SELVO_TEST_GROUPS)
  set(empty ${CMAKE_BINARY_DIR}/_tests/empty.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "// A test program compiled into its area's executable.\n")
  foreach(group ${groups})
    get_property(programs GLOBAL PROPERTY SELVO_TEST_GROUP_${group})
    set(text "// Generated by cmake/Components.cmake: the test programs compiled into ${group}.\n")
    string(APPEND text "#include \"testing/test_program.h\"\n\nnamespace {\n")
    set(index 0)
    set(sources)
    set(definitions)
    set(COMPILE_OPTIONS)
    set(INCLUDE_DIRECTORIES)
    set(MANUALLY_ADDED_DEPENDENCIES)
    foreach(program ${programs})
      get_target_property(dir ${program} SOURCE_DIR)
      get_target_property(own ${program} SOURCES)
      set(names)
      foreach(source IN LISTS own)
        if(source MATCHES "\\$<")
          message(FATAL_ERROR "${program}: a generated source name cannot join ${group}: ${source}")
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        list(APPEND sources "${path}")
        if(path MATCHES "\\.(cpp|cc|cxx)$")
          file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
          string(APPEND names "\n    \"${rel}\",")
        endif()
      endforeach()
      string(APPEND text "const bool program${index} = selvo::testing::addTestProgram(\"${program}\", {${names}\n});\n")
      math(EXPR index "${index} + 1")
      get_target_property(own_definitions ${program} COMPILE_DEFINITIONS)
      foreach(definition IN LISTS own_definitions)
        string(REGEX REPLACE "=.*" "" name "${definition}")
        foreach(seen IN LISTS definitions)
          string(REGEX REPLACE "=.*" "" seen_name "${seen}")
          if(seen_name STREQUAL name AND NOT seen STREQUAL definition)
            message(FATAL_ERROR "${program} defines ${definition}, another program of ${group} ${seen}")
          endif()
        endforeach()
        list(APPEND definitions "${definition}")
      endforeach()
      # The program's sources move to the executable; the object library keeps
      # an empty one and passes on its dependencies.
      set_property(TARGET ${program} PROPERTY SOURCES ${empty})
      foreach(property COMPILE_OPTIONS INCLUDE_DIRECTORIES MANUALLY_ADDED_DEPENDENCIES)
        get_target_property(value ${program} ${property})
        if(value)
          list(APPEND ${property} ${value})
        endif()
      endforeach()
    endforeach()
    string(APPEND text "}  // namespace\n")
    set(generated ${CMAKE_BINARY_DIR}/_tests/${group}.cpp)
    file(CONFIGURE OUTPUT ${generated} CONTENT "${text}" @ONLY)
    foreach(list sources definitions COMPILE_OPTIONS INCLUDE_DIRECTORIES MANUALLY_ADDED_DEPENDENCIES)
      if(${list})
        list(REMOVE_DUPLICATES ${list})
      endif()
    endforeach()
    add_executable(${group} ${sources} ${generated})
    set_target_properties(${group} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/_tests)
    set_source_files_properties(${generated} TARGET_DIRECTORY ${group} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    target_link_libraries(${group} PRIVATE ${programs})
    target_compile_options(${group} PRIVATE ${COMPILE_OPTIONS})
    target_compile_definitions(${group} PRIVATE ${definitions})
    if(INCLUDE_DIRECTORIES)
      target_include_directories(${group} PRIVATE ${INCLUDE_DIRECTORIES})
    endif()
    if(MANUALLY_ADDED_DEPENDENCIES)
      add_dependencies(${group} ${MANUALLY_ADDED_DEPENDENCIES})
    endif()
    selvo_test_unity(${group})
    selvo_use_pch(${group} test)
  endforeach()
endfunction()

# The targets that bring the web engine into a program, and what its tests
# need under AddressSanitizer: the engine's own code deletes objects through a
# base of another size inside its library (no frame of ours), a check that
# ASan cannot suppress by library, so only these programs turn it off. The
# option is appended to the ASAN_OPTIONS of the run (scripts/test --sanitize)
# and means nothing in other builds.
set(SELVO_WEB_ENGINE_TARGETS app selvo_code_editor_web selvo_web_auth)
function(selvo_web_engine_test name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0")
endfunction()

# A library loaded at its first use (kit/core/platform/lazy_library.h):
# <OUTPUT> with the platform's module suffix (.so, .dll on Windows), which the
# kit adds to the name it is asked for, in runner/data beside the application
# library (or DIRECTORY), linking LIBS.
function(add_lazy_library name)
  cmake_parse_arguments(L "" "OUTPUT;DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT L_DIRECTORY)
    set(L_DIRECTORY ${CMAKE_BINARY_DIR}/runner/data)
  endif()
  add_library(${name} MODULE ${L_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${L_LIBS})
  target_compile_options(${name} PRIVATE ${SELVO_WARNINGS})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${L_OUTPUT}
    LIBRARY_OUTPUT_DIRECTORY "${L_DIRECTORY}")
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt
# (but those named after EXCEPT).
function(add_subfolders)
  cmake_parse_arguments(F "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(name ${child} NAME)
    if(name IN_LIST F_EXCEPT)
      continue()
    endif()
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
