# The kinds of target that the project is made of. A target's sources are the .cpp files of its
# folder, or those given after SOURCES. LINKS names what it links against, and NEEDS the modules
# that it loads by name at run time.
#
# The build folder is laid out like an installation:
#   bin/  lib/  lib/marquent/ (modules)  share/marquent/{etc,demo}

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_INSTALL_RPATH "$ORIGIN" "$ORIGIN/.." "$ORIGIN/../lib")
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(MARQUENT_MODULE_DIR lib/marquent)

if(MARQUENT_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

macro(marquent_parse_target)
    cmake_parse_arguments(ARG "PRIVATE" "" "SOURCES;LINKS;NEEDS;PROPERTIES" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS *.cpp)
    endif()
endmacro()

macro(marquent_link_target name scope)
    target_link_libraries(${name} ${scope} ${ARG_LINKS})
    if(ARG_NEEDS)
        add_dependencies(${name} ${ARG_NEEDS})
    endif()
endmacro()

function(marquent_hide_symbols name)
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A library of the platform or the host: one copy, and one state, in the process.
function(marquent_shared_library name)
    marquent_parse_target(${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME marquent-${name})
    # It keeps its state when the module that brought it in is unloaded.
    target_link_options(${name} PRIVATE LINKER:-z,nodelete)
    marquent_link_target(${name} PUBLIC)
    install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()

# Code of which every module that links it gets a copy, statics included.
function(marquent_static_library name)
    marquent_parse_target(${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    marquent_hide_symbols(${name})
    marquent_link_target(${name} PUBLIC)
endfunction()

# A program or library that WinExec or LoadLibrary finds by name. PRIVATE: not installed.
function(marquent_module name)
    marquent_parse_target(${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    marquent_hide_symbols(${name})
    set_target_properties(${name} PROPERTIES
        PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${MARQUENT_MODULE_DIR})
    marquent_link_target(${name} PRIVATE)
    if(NOT ARG_PRIVATE)
        install(TARGETS ${name} LIBRARY DESTINATION ${MARQUENT_MODULE_DIR})
    endif()
endfunction()

# A GoogleTest program made of the folder's tests/*.cpp. Every test runs in a process of its own.
function(marquent_tests name)
    if(NOT MARQUENT_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;NEEDS;PROPERTIES" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testbin)
    # Test bodies are long and run once: optimising them costs more than it saves.
    target_compile_options(${name} PRIVATE -O0)
    list(APPEND ARG_LINKS GTest::gmock GTest::gtest GTest::gtest_main)
    marquent_link_target(${name} PRIVATE)
    # What Qt remembers between runs, such as a file dialog's history, stays in the build folder
    # and out of the user's own settings.
    gtest_discover_tests(${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        NO_PRETTY_VALUES PROPERTIES TIMEOUT 600
        ENVIRONMENT XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-settings ${ARG_PROPERTIES})
endfunction()

# Installs headers that outside programs build against, keeping their place in the tree.
function(marquent_public_headers)
    foreach(header ${ARGN})
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
        cmake_path(GET path PARENT_PATH folder)
        install(FILES ${header} DESTINATION include/marquent/${folder})
    endforeach()
endfunction()

function(marquent_add_folders)
    foreach(folder ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# Adds every folder below this one that has a CMakeLists.txt.
function(marquent_add_all_folders)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list ${lists})
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# Data that is read at run time: linked into the build folder, copied into an installation.
function(marquent_ship_folders)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/share/marquent)
    foreach(folder ${ARGN})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}
             ${PROJECT_BINARY_DIR}/share/marquent/${folder} SYMBOLIC)
        install(DIRECTORY ${folder} DESTINATION share/marquent)
    endforeach()
endfunction()
