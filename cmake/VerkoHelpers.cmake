# verko_unity_batches(TARGET): the target's sources compiled in unity batches when VERKO_UNITY_BUILD is on (CI). A
# source whose file-local names clash with another's in a batch is listed with SKIP_UNITY_BUILD_INCLUSION in its
# folder's CMakeLists.txt.
function(verko_unity_batches target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${VERKO_UNITY_BUILD}
                                               UNITY_BUILD_BATCH_SIZE ${VERKO_UNITY_BATCH_SIZE})
    if(VERKO_UNITY_BUILD)
        # In a batch GCC takes every source but the first for a header and would report a member whose type lives
        # in that source's anonymous namespace.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# verko_library(NAME SOURCES ... LIBS ...): one library per src folder (static, shared in CI), with Qt precompiled
# unless the sources go in unity batches.
function(verko_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    list(FILTER ARG_SOURCES INCLUDE REGEX "\\.(cpp|h)$")
    set(cpp ${ARG_SOURCES})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(NOT cpp)
        # Headers only so far: still a target that dependants can link.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
        return()
    endif()
    if(VERKO_SHARED_LIBS)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    verko_unity_batches(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
    if(VERKO_PRECOMPILED_HEADERS)
        target_precompile_headers(${name} PRIVATE <QtCore/QString> <QtCore/QVariant> <QtCore/QList>
                                  <QtCore/QByteArray> <memory> <vector>)
    endif()
endfunction()

# verko_test(NAME SOURCES ... LIBS ... [DATABASE] [GMOCK]): a GoogleTest executable; DATABASE tests need the
# private MariaDB server that the test run starts, GMOCK ones link GoogleMock too.
function(verko_test name)
    cmake_parse_arguments(ARG "DATABASE;GMOCK" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} verko_testsupport GTest::gtest)
    if(ARG_GMOCK)
        target_link_libraries(${name} PRIVATE GTest::gmock)
    endif()
    verko_unity_batches(${name})
    if(CMAKE_BUILD_TYPE STREQUAL "CI")
        # Test code runs once per case and waits on the database and Qt: optimising it took a quarter of its
        # compile time and gained nothing at run time.
        target_compile_options(${name} PRIVATE -O0)
    endif()
    if(VERKO_PRECOMPILED_HEADERS)
        # A precompiled header of its own: the libraries a test links bring their own definitions (log4cxx's
        # -D_REENTRANT ...), so a header shared with verko_testsupport would not match.
        target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QtCore/QString> <QtCore/QVariant> <memory>
                                  <vector>)
    endif()
    add_dependencies(verko_tests ${name})
    # One CTest entry per program, run whole with its cases shuffled: a case that depends on another's leftovers, or
    # leaves a dialog waiting, fails here as it does for a developer who runs the program; a hang ends at the
    # timeout. The seed is VERKO_TEST_SEED (0: a new one each run, printed at the start). One case alone: the
    # program with --gtest_filter.
    add_test(NAME ${name} COMMAND ${name} --gtest_shuffle --gtest_random_seed=${VERKO_TEST_SEED} --gtest_color=no)
    # A fresh build has no timings yet: the programs with the most sources start first, so the longest run does not
    # begin last.
    list(LENGTH ARG_SOURCES cost)
    set_tests_properties(${name} PROPERTIES LABELS ${name} TIMEOUT ${VERKO_TEST_TIMEOUT} COST ${cost})
    if(ARG_DATABASE)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED testdb)
    endif()
endfunction()

# verko_moc_project_includes(): every target below the source folder runs moc through a script that passes on only
# the project's own include folders (see cmake/moc-project-includes.sh.in); called once all targets exist.
function(verko_moc_project_includes)
    get_target_property(VERKO_QT_MOC Qt6::moc IMPORTED_LOCATION)
    set(script ${CMAKE_BINARY_DIR}/moc-project-includes.sh)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/moc-project-includes.sh.in ${script} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                    WORLD_EXECUTE)
    set(dirs ${CMAKE_SOURCE_DIR})
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(automoc ${target} AUTOMOC)
            if(automoc)
                set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${script})
            endif()
        endforeach()
    endwhile()
endfunction()
