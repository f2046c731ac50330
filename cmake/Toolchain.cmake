# Compiler and linker settings for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Werror
                    -Wno-missing-field-initializers)
include_directories(${PROJECT_SOURCE_DIR})

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Unique symbols would be shared between the instances of a module and keep it loaded.
    add_compile_options(-fno-gnu-unique -fno-semantic-interposition)
    # GCC 12 reports overlaps inside std::string's operator+ that cannot happen (GCC bug 105329).
    add_compile_options(-Wno-restrict)
endif()

# Source positions in reports are relative to the project, wherever it was built.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=../../=)

if(MARQUENT_SANITIZERS)
    add_compile_options(-fsanitize=${MARQUENT_SANITIZERS} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${MARQUENT_SANITIZERS})
else()
    add_link_options(LINKER:--no-undefined)
endif()

find_program(MARQUENT_CCACHE ccache)
if(MARQUENT_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${MARQUENT_CCACHE})
endif()
