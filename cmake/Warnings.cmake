# Strict warnings for Levora's own targets; call levora_warnings(target).
# Warnings stop the build only where asked (the tests and CI): a new compiler's
# new warning must not break a packager's or a user's build.
option(LEVORA_WERROR "Treat compiler warnings as errors" OFF)

function(levora_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    $<$<BOOL:${LEVORA_WERROR}>:-Werror>)
  # GCC 12 at -O3 takes std::string's own concatenation for an overlapping copy
  # (GCC bug 105329); the mingw build shows it.
  if(MINGW AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(LEVORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
