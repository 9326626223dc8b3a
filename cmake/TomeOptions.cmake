# Compiler options shared by every target of the project.
add_library(tome_options INTERFACE)
target_compile_options(tome_options INTERFACE -Wall -Wextra -Werror -Wshadow -Wnon-virtual-dtor)
target_include_directories(tome_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# GCC 12 warns wrongly about std::string concatenation at -O3 (a known false
# positive of -Wrestrict); with -Werror it would break Release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tome_options INTERFACE -Wno-restrict)
endif()

if(TOME_SANITIZE)
  set(TOME_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(tome_options INTERFACE ${TOME_SAN_FLAGS})
  target_link_options(tome_options INTERFACE ${TOME_SAN_FLAGS})
endif()

# The reader is small and starts often, and what it maps counts: the C++
# runtime and curses are linked in (only the parts it calls, no mappings of
# their own: TOME_STATIC_CURSES) while libc stays shared, so that a library
# can still be opened when needed. Unused sections are dropped, the code
# that never runs lies apart (runtime-layout.ld; -no-pie keeps its
# addresses where it put them), and one segment holds code and constants.
# -DTOME_LEAN_RUNTIME=OFF links it plainly, to see what the tricks save.
# A layout that names a file of ours which has moved or been renamed would
# leave its code among the hot code without a word: refuse it here.
function(tome_check_layout_names layout)
  file(STRINGS ${layout} lines REGEX "libtome_[a-z]+\\.a:[a-z_0-9]+\\.cpp\\.o")
  foreach(line ${lines})
    string(REGEX MATCH "libtome_([a-z]+)\\.a:([a-z_0-9]+\\.cpp)" named "${line}")
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
      message(FATAL_ERROR "${layout} names src/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}, which is not there")
    endif()
  endforeach()
endfunction()

option(TOME_LEAN_RUNTIME "Link the reader runtime with the memory-saving link options" ON)

# The layers a reading session runs are compiled for size in optimised
# builds: the code it runs is then a third smaller, and every 64 KB less of
# it is 64 KB less that each reader keeps resident; nothing they do is bound
# by the processor. Not the layers that run on request, kept apart by
# runtime-layout.ld: the library code they inline would call clones of its
# functions that lie among theirs. (The builder's own code stays optimised
# for speed.) With FILEs after the target, only those of its sources.
function(tome_reader_code target)
  if(TOME_LEAN_RUNTIME AND NOT TOME_SANITIZE)
    set(size $<$<CONFIG:Release,RelWithDebInfo>:-Os>)
    if(ARGN)
      set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS ${size})
    else()
      target_compile_options(${target} PRIVATE ${size})
    endif()
  endif()
endfunction()
function(tome_static_runtime target)
  if(TOME_LEAN_RUNTIME AND NOT TOME_SANITIZE)
    set(layout ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/runtime-layout.ld)
    tome_check_layout_names(${layout})
    # --as-needed drops libm, which the C++ driver always adds, and the
    # shared curses that the archives stand in for.
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed
      -no-pie -Wl,--gc-sections -Wl,-z,noseparate-code -Wl,-T,${layout})
    set_target_properties(${target} PROPERTIES TOME_STATIC_CURSES ON)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${layout})
  endif()
endfunction()
