# One static library per folder under src/: every .cpp and .h of the folder belongs to it.
function(keyloom_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# One Qt Test executable per test source file; it runs offscreen under CTest.
function(keyloom_test source)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    get_filename_component(name ${source} NAME_WE)
    # Test programs hash passwords lightly: their own copy of the hashing code (tests/CMakeLists.txt) comes before the
    # program's libraries, which never hash lightly.
    add_executable(${name} ${source} $<TARGET_OBJECTS:light_password_hashes>)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS} platform)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# Runs a window test once per screen size ("1366x768" ...): the offscreen platform's screen comes from a configuration
# file of its own for each run. The first size keeps the test's own name; the others add the screen width to it.
function(keyloom_screen_tests test)
    set(first TRUE)
    foreach(screen ${ARGN})
        string(REPLACE "x" ";" extent ${screen})
        list(GET extent 0 screen_width)
        list(GET extent 1 screen_height)
        set(screen_file ${CMAKE_CURRENT_BINARY_DIR}/screen-${screen}.json)
        file(WRITE ${screen_file}
             "{ \"screens\": [ { \"name\": \"Screen${screen}\", \"x\": 0, \"y\": 0, \"width\": ${screen_width}, "
             "\"height\": ${screen_height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n")
        if(first)
            set(screen_test ${test})
            set(first FALSE)
        else()
            set(screen_test ${test}_${screen_width})
            add_test(NAME ${screen_test} COMMAND ${test})
        endif()
        set_tests_properties(${screen_test} PROPERTIES ENVIRONMENT
                                                       "QT_QPA_PLATFORM=offscreen:configfile=${screen_file}" TIMEOUT 300)
    endforeach()
endfunction()

# Runs a test program as `count` CTest entries that `ctest -j` runs side by side: each entry takes its share of the
# rows of the test's long tables (tests/fixtures/TestShard.h). The first entry keeps the test's own name; the others
# add their number to it.
function(keyloom_test_shards test count)
    math(EXPR last "${count} - 1")
    foreach(shard RANGE ${last})
        if(shard EQUAL 0)
            set(entry ${test})
        else()
            set(entry ${test}_${shard})
            add_test(NAME ${entry} COMMAND ${test})
        endif()
        set_tests_properties(${entry} PROPERTIES ENVIRONMENT
                                                 "QT_QPA_PLATFORM=offscreen;KEYLOOM_TEST_SHARD=${shard}/${count}"
                                                 TIMEOUT 300)
    endforeach()
endfunction()
