# Helpers every module uses, so that warnings and layout stay the same everywhere.

# Warnings are errors on our own code only; third-party headers come in as SYSTEM.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough -Werror)
  # GCC 12 reports overlaps and overflows that cannot happen inside std::string
  # and std::vector once it inlines them at -O2/-O3 (known compiler bugs); they
  # stay warnings there instead of failing an optimised build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      -Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=stringop-overread)
  endif()
endfunction()

# velmora_module(<target> <folder> [DEPS ...]): one static library per module,
# built from every .cpp in the folder (sub-folders listed in the module's own CMakeLists).
function(velmora_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${M_SOURCES})
  velmora_warnings(${target})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
endfunction()

# velmora_program(<target> SOURCES ... DEPS ...)
function(velmora_program target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${M_SOURCES})
  velmora_warnings(${target})
  target_link_libraries(${target} PRIVATE ${M_DEPS})
endfunction()
