# One place for the warning flags of every target we own.
function(korvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # At -O3 GCC 12 reports uninitialised reads inside libstdc++'s variant
    # and string moves, and out-of-bounds reads on branches it cannot rule
    # out for short literals, and overlapping copies inside std::string; the
    # sanitizer build catches the real ones.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-array-bounds -Wno-restrict)
  endif()
endfunction()
