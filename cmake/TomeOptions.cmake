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

# The reader is small and starts often: keep the C++ runtime out of its
# shared-library list (it halves its resident memory).
function(tome_static_runtime target)
  if(NOT TOME_SANITIZE)
    # --as-needed drops libm, which the C++ driver always adds.
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
  endif()
endfunction()
