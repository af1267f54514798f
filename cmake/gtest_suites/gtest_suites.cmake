# One ctest per GoogleTest suite of a test program: `program
# --gtest_filter=Suite.*`. The suites are listed by the program itself once
# it is built. Under qemu-i386 the start of a 32-bit process costs more than
# most of its tests (0.1 s natively, 0.6 s under the sanitizers), so a
# process per suite instead of per test saves most of a test run; the job's
# fixtures start every test from a fresh session either way.
#   add_gtest_suites(<target>)
set(gtest_suites_lister "${CMAKE_CURRENT_LIST_DIR}/list_gtest_suites.cmake")

function(add_gtest_suites target)
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${target}>" "-DWORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            "-DOUT=${suites_file}" -P "${gtest_suites_lister}"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
