# verko_library(NAME SOURCES ... LIBS ...): one static library per src folder, with Qt precompiled.
function(verko_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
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
    target_precompile_headers(${name} REUSE_FROM verko_testsupport)
    add_dependencies(verko_tests ${name})
    set(props LABELS ${name})
    if(ARG_DATABASE)
        list(APPEND props FIXTURES_REQUIRED testdb)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
