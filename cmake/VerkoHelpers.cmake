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

# verko_library(NAME SOURCES ... LIBS ...): one library per src folder (static, shared in CI), with Qt precompiled.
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
    target_precompile_headers(${name} PRIVATE <QtCore/QString> <QtCore/QVariant> <QtCore/QList>
                              <QtCore/QByteArray> <memory> <vector>)
endfunction()

# verko_test(NAME SOURCES ... LIBS ... [DATABASE]): a GoogleTest executable; DATABASE tests need the
# private MariaDB server that the test run starts.
function(verko_test name)
    cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} verko_testsupport GTest::gtest GTest::gmock)
    verko_unity_batches(${name})
    # A precompiled header of its own: the libraries a test links bring their own definitions (log4cxx's
    # -D_REENTRANT ...), so a header shared with verko_testsupport would not match.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QtCore/QString> <QtCore/QVariant> <memory> <vector>)
    add_dependencies(verko_tests ${name})
    # One CTest entry per case. Running each program whole and shuffled (`<program> --gtest_shuffle`) is not yet a
    # CTest step: two order dependences (shell_tests, editing_tests) are still open.
    set(props LABELS ${name})
    if(ARG_DATABASE)
        list(APPEND props FIXTURES_REQUIRED testdb)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
