# CTest entries of a QtTest program, found in the program itself.
#
#   settings_qtest(<target> <prefix>
#                  [PER_ROW] [ROW_NAME <pattern>]
#                  [CHILD_ONLY <function>...]
#                  [TOGETHER <name> <function>...]
#                  [PROPERTIES <property> <value>...])
#
# After every link of <target>, the program is run with -datatags (through
# CMAKE_CROSSCOMPILING_EMULATOR in a cross build) and its test functions and
# data rows are written beside it; when CTest reads the tests, each function
# becomes an entry "<prefix>.<function>" that runs "<target> <function>" in a
# process of its own. With PER_ROW, each row of a data-driven function is an
# entry of its own instead, "<prefix>.<function>:<row>" running
# "<target> <function>:<row>"; ROW_NAME gives another name, with @prefix@,
# @function@ and @row@ replaced. Functions named in CHILD_ONLY are run only by
# the program's own tests, in a fresh process of it (FreshProcess.h), and get
# no entry. The functions named in TOGETHER run in one process, as the one
# entry <name>. PROPERTIES are set on every entry (set_tests_properties).
#
# A program that cannot list itself fails its build; an entry that cannot be
# made (no list yet, a CHILD_ONLY or TOGETHER function the program lacks, two
# entries of one name, also one that a plain add_test of the directory gives)
# shows as the failing test "<prefix>.listing".

set(SETTINGS_QTEST_LIST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QtTestsList.cmake)

# Text of one CMake argument holding `value` exactly.
function(settings_qtest_bracket out value)
    set(eq "=")
    while(value MATCHES "]${eq}]")
        string(APPEND eq "=")
    endwhile()
    set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
endfunction()

# Writes the names plain add_test gave in the current directory to `file`,
# for the entries to check theirs against (run at the directory's end).
function(settings_qtest_plain_names file)
    get_property(names DIRECTORY PROPERTY TESTS)
    set(text "set(settings_qtest_plain")
    foreach(name IN LISTS names)
        settings_qtest_bracket(q "${name}")
        string(APPEND text " ${q}")
    endforeach()
    file(WRITE ${file} "${text})\n")
endfunction()

function(settings_qtest target prefix)
    cmake_parse_arguments(PARSE_ARGV 2 arg "PER_ROW" "ROW_NAME" "CHILD_ONLY;TOGETHER;PROPERTIES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "settings_qtest(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_ROW_NAME)
        set(arg_ROW_NAME "@prefix@.@function@:@row@")
    endif()
    set(launcher "")
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
        set(launcher ${CMAKE_CROSSCOMPILING_EMULATOR})
    endif()

    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(listing ${base}.qtests)

    # What the listing step runs: the program and its launcher.
    set(words "")
    foreach(word IN LISTS launcher)
        settings_qtest_bracket(q "${word}")
        string(APPEND words " ${q}")
    endforeach()
    settings_qtest_bracket(q_listing "${listing}")
    file(GENERATE OUTPUT ${base}.qtest-program.cmake CONTENT
         "set(program [==[$<TARGET_FILE:${target}>]==])\nset(launcher${words})\nset(listing ${q_listing})\n")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D SETTINGS_QTEST_PROGRAM=${base}.qtest-program.cmake
                -P ${SETTINGS_QTEST_LIST_SCRIPT}
        COMMENT "Listing the test functions of ${target}"
        VERBATIM)

    # What CTest reads: the entries, made from the listing.
    set(props "")
    set(i 0)
    foreach(item IN LISTS arg_PROPERTIES)
        settings_qtest_bracket(q "${item}")
        string(APPEND props " ${q}")
        math(EXPR i "${i} + 1")
    endforeach()
    math(EXPR odd "${i} % 2")
    if(odd)
        message(FATAL_ERROR "settings_qtest(${target}): PROPERTIES wants property-value pairs")
    endif()
    settings_qtest_bracket(q_prefix "${prefix}")
    settings_qtest_bracket(q_pattern "${arg_ROW_NAME}")
    settings_qtest_bracket(q_workdir "${CMAKE_CURRENT_BINARY_DIR}")
    settings_qtest_bracket(q_cmake "${CMAKE_COMMAND}")
    set(per_row 0)
    if(arg_PER_ROW)
        set(per_row 1)
    endif()
    set(children "")
    foreach(fn IN LISTS arg_CHILD_ONLY)
        settings_qtest_bracket(q "${fn}")
        string(APPEND children " ${q}")
    endforeach()
    set(together "")
    set(together_test "")
    if(arg_TOGETHER)
        list(POP_FRONT arg_TOGETHER together_name)
        if(NOT arg_TOGETHER)
            message(FATAL_ERROR "settings_qtest(${target}): TOGETHER wants a name and its functions")
        endif()
        foreach(fn IN LISTS arg_TOGETHER)
            string(APPEND together " ${fn}")
        endforeach()
        settings_qtest_bracket(q_together "${together_name}")
        set(together_test "
# The functions that run together, as one entry.
set(name ${q_together})
foreach(function IN LISTS settings_qtest_together)
    if(NOT function IN_LIST settings_qtest_seen)
        string(APPEND settings_qtest_problems \"TOGETHER names \${function}, which ${target} does not have. \")
    endif()
endforeach()
get_property(taken GLOBAL PROPERTY \"settings_qtest_name:\${name}\")
if(name IN_LIST settings_qtest_plain)
    string(APPEND settings_qtest_problems \"\${name} is also a plain add_test: remove that one. \")
elseif(taken)
    string(APPEND settings_qtest_problems \"two entries are named \${name}. \")
else()
    set_property(GLOBAL PROPERTY \"settings_qtest_name:\${name}\" together)
    add_test(\"\${name}\"${words} [==[$<TARGET_FILE:${target}>]==]${together})
    set_tests_properties(\"\${name}\" PROPERTIES${props} WORKING_DIRECTORY ${q_workdir})
endif()
")
    endif()
    set(plain ${CMAKE_CURRENT_BINARY_DIR}/qtest-plain-tests.cmake)
    get_property(scheduled DIRECTORY PROPERTY settings_qtest_plain_scheduled)
    if(NOT scheduled AND NOT CMAKE_VERSION VERSION_LESS 3.19)
        set_property(DIRECTORY PROPERTY settings_qtest_plain_scheduled 1)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL settings_qtest_plain_names [==[${plain}]==])")
    endif()
    settings_qtest_bracket(q_plain "${plain}")
    set(include ${base}.qtest-entries.cmake)
    file(GENERATE OUTPUT ${include} CONTENT "# Generated: the CTest entries of ${target}.
cmake_policy(VERSION 3.16)
set(settings_qtest_prefix ${q_prefix})
set(settings_qtest_listing ${q_listing})
set(settings_qtest_children${children})
set(settings_qtest_together${together})
set(settings_qtest_seen \"\")
set(settings_qtest_problems \"\")
set(settings_qtest_plain \"\")
include(${q_plain} OPTIONAL)

# One function or row of the listing.
function(settings_qtest_found function)
    if(function IN_LIST settings_qtest_children OR function IN_LIST settings_qtest_together)
        set(settings_qtest_seen \${settings_qtest_seen} \"\${function}\" PARENT_SCOPE)
        return()
    endif()
    if(ARGC GREATER 1 AND ${per_row})
        set(name ${q_pattern})
        string(REPLACE \"@prefix@\" \"\${settings_qtest_prefix}\" name \"\${name}\")
        string(REPLACE \"@function@\" \"\${function}\" name \"\${name}\")
        string(REPLACE \"@row@\" \"\${ARGV1}\" name \"\${name}\")
        set(argument \"\${function}:\${ARGV1}\")
    else()
        set(name \"\${settings_qtest_prefix}.\${function}\")
        set(argument \"\${function}\")
    endif()
    set(entry [==[$<TARGET_FILE:${target}>]==])
    string(APPEND entry \" \${argument}\")
    if(name IN_LIST settings_qtest_plain)
        set(settings_qtest_problems \"\${settings_qtest_problems}\${name} is also a plain add_test: remove that one. \" PARENT_SCOPE)
        return()
    endif()
    get_property(taken GLOBAL PROPERTY \"settings_qtest_name:\${name}\")
    if(taken STREQUAL entry)
        return() # another row of a function that runs whole
    elseif(taken)
        set(settings_qtest_problems \"\${settings_qtest_problems}two entries are named \${name}. \" PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY \"settings_qtest_name:\${name}\" \"\${entry}\")
    add_test(\"\${name}\"${words} [==[$<TARGET_FILE:${target}>]==] \"\${argument}\")
    set_tests_properties(\"\${name}\" PROPERTIES${props} WORKING_DIRECTORY ${q_workdir})
endfunction()

if(EXISTS \"\${settings_qtest_listing}\")
    include(\"\${settings_qtest_listing}\")
    foreach(function IN LISTS settings_qtest_children)
        if(NOT function IN_LIST settings_qtest_seen)
            string(APPEND settings_qtest_problems \"CHILD_ONLY names \${function}, which ${target} does not have. \")
        endif()
    endforeach()
${together_test}else()
    set(settings_qtest_problems \"${target} has no list of its test functions: build it (a failed listing fails its build). \")
endif()
if(settings_qtest_problems)
    add_test(\"\${settings_qtest_prefix}.listing\" ${q_cmake} -E echo \"\${settings_qtest_problems}\")
    set_tests_properties(\"\${settings_qtest_prefix}.listing\" PROPERTIES WILL_FAIL TRUE WORKING_DIRECTORY ${q_workdir})
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
