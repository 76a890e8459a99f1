# The fuzz targets: one program per outside input, tests/fuzz/fuzz_NAME.cpp,
# with its seed corpus (and the reproducers of past faults) in
# tests/fuzz/corpus/NAME/ and its dictionary in tests/fuzz/dict/NAME.dict.
#
# To add a target: write tests/fuzz/fuzz_NAME.cpp defining
# LLVMFuzzerTestOneInput (calling begin_fuzz_input() first), put a few small
# seeds into tests/fuzz/corpus/NAME/ and the format's words into
# tests/fuzz/dict/NAME.dict, and add one zelmor_fuzz_target(NAME LIBRARIES...)
# line below. It is then replayed by ctest in every tree and can be fuzzed
# with tools/fuzz.sh NAME SECONDS.
#
# Without ZELMOR_FUZZ (g++ trees) each target is linked with our own replay
# main and registered as the ctest test fuzz_replay_NAME over its corpus. With
# ZELMOR_FUZZ (clang++, tools/fuzz.sh) the libraries are compiled with
# -fsanitize=fuzzer-no-link and the targets are linked with -fsanitize=fuzzer.

set(ZELMOR_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)

# The geometry of the cut (the work model's dexels; the sweeps, the tool
# intersections and the interference scans of the simulation) reads no input:
# its integer comparisons are loop bounds and grid indices, whose tracing took
# about a fifth of the time of an NC input and gives the mutations nothing to
# aim at. It keeps its edge coverage; every reader's comparisons stay traced.
if(ZELMOR_FUZZ)
  target_compile_options(work_model PRIVATE -fno-sanitize-coverage=trace-cmp)
  set(cut_geometry_patterns body_holder_sweeps cutting_rows cutting_sweep* head_interference* layout_cutting mesh_tool_cut*
                            tool_machine_parts* tool_placement_cut* tool_surface_intersections)
  list(TRANSFORM cut_geometry_patterns REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/src/simulation/\\1.cpp")
  file(GLOB cut_geometry_sources CONFIGURE_DEPENDS ${cut_geometry_patterns})
  set_source_files_properties(${cut_geometry_sources} PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
endif()
add_library(fuzz_support STATIC ${ZELMOR_FUZZ_DIR}/fuzz_support.cpp)
target_include_directories(fuzz_support PUBLIC ${ZELMOR_FUZZ_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fuzz_support PUBLIC simulation work_files)
if(NOT ZELMOR_FUZZ)
  add_library(fuzz_replay_main STATIC ${ZELMOR_FUZZ_DIR}/fuzz_replay_main.cpp)
endif()

function(zelmor_fuzz_target name)
  set(target fuzz_${name})
  add_executable(${target} ${ZELMOR_FUZZ_DIR}/fuzz_${name}.cpp)
  target_link_libraries(${target} PRIVATE fuzz_support ${ARGN})
  # The shell's targets share the reset of the shell tests (tests/app).
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(ZELMOR_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${target} PRIVATE fuzz_replay_main)
    add_test(NAME fuzz_replay_${name} COMMAND ${target} ${ZELMOR_FUZZ_DIR}/corpus/${name})
  endif()
endfunction()

zelmor_fuzz_target(nc_program)
zelmor_fuzz_target(nc_with_controller)
zelmor_fuzz_target(nc_five_axis)
zelmor_fuzz_target(controller_definition)
zelmor_fuzz_target(offset_memories)
zelmor_fuzz_target(machine_definition)
zelmor_fuzz_target(tool_table)
zelmor_fuzz_target(arbor_file)
zelmor_fuzz_target(dxf_profile)
zelmor_fuzz_target(stl)
zelmor_fuzz_target(dme)
zelmor_fuzz_target(dmf)
zelmor_fuzz_target(compressed_work)
zelmor_fuzz_target(placement_files)
zelmor_fuzz_target(verify_template)
zelmor_fuzz_target(settings_file app)
zelmor_fuzz_target(colour_file app)
zelmor_fuzz_target(message_file app)
zelmor_fuzz_target(command_line app)
zelmor_fuzz_target(macro_file app)
