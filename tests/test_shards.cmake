# Included by ctest, through the include file each test program registers: adds the program's
# shards, each one process that runs its share of the program's tests (GoogleTest's own sharding:
# the tests in listed order, dealt out in turn). The tests are listed again only when the program
# is newer than the list, so an unchanged build starts no process here.
#
# A program whose tests cannot be listed is added as one test that runs it whole, so that ctest
# shows why it fails instead of leaving it out.
function(tavo_add_shards program name label folder per_shard)
  set(count_file "${folder}/${name}.test_count")
  if(NOT EXISTS "${count_file}" OR "${program}" IS_NEWER_THAN "${count_file}")
    execute_process(COMMAND "${program}" --gtest_list_tests
                    WORKING_DIRECTORY "${folder}"
                    OUTPUT_VARIABLE listing
                    RESULT_VARIABLE result
                    TIMEOUT 300)
    set(count 0)
    if(result EQUAL 0)
      # A test's line starts with two spaces, under its suite's line.
      string(REGEX MATCHALL "\n  [^\n]+" tests "\n${listing}")
      list(LENGTH tests count)
      file(WRITE "${count_file}" "${count}")
    else()
      # Not written: the next ctest lists the program again.
      file(REMOVE "${count_file}")
    endif()
  else()
    file(READ "${count_file}" count)
  endif()
  math(EXPR shards "(${count} + ${per_shard} - 1) / ${per_shard}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE 0 ${last})
    set(test "${name}:${index}")
    add_test("${test}" "${program}")
    set_tests_properties("${test}" PROPERTIES
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
                         WORKING_DIRECTORY "${folder}"
                         LABELS "${label}"
                         # A shard runs many tests, each of which once had the default 300 s alone;
                         # under the sanitizers on a busy two-core machine a whole shard needs more.
                         TIMEOUT 1800)
  endforeach()
endfunction()
