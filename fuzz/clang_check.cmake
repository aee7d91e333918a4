# The fuzz targets are built with clang, and with them every library they link. A g++ build
# also has clang parse those sources with the project's warnings (no code generated; each
# file again only when it or a header it reads changes), so that `make fuzz` keeps building.
find_program(YETAN_CLANGXX NAMES clang++-14 clang++)
option(YETAN_CLANG_CHECK "Have clang parse the fuzz targets and their libraries too" ON)
if(NOT YETAN_CLANG_CHECK OR NOT YETAN_CLANGXX OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()
file(GLOB_RECURSE clang_check_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
set(includes "$<TARGET_PROPERTY:yetan_game,INCLUDE_DIRECTORIES>")
# The libraries' folders as system headers (their warnings are not ours); the compiler's own
# folders stay out, or its headers would no longer find each other.
set(system_includes "$<FILTER:${includes},EXCLUDE,^(${CMAKE_SOURCE_DIR}|/usr/include|/usr/include/${CMAKE_LIBRARY_ARCHITECTURE})/?$>")
set(defines "$<TARGET_PROPERTY:yetan_game,COMPILE_DEFINITIONS>")
set(stamps)
foreach(src ${clang_check_sources})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
  set(stamp ${CMAKE_BINARY_DIR}/clang-check/${rel}.ok)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${YETAN_CLANGXX} -std=c++20 ${YETAN_WARNINGS} -fsyntax-only
            -I${CMAKE_SOURCE_DIR} "$<$<BOOL:${system_includes}>:-isystem;$<JOIN:${system_includes},;-isystem;>>"
            "$<$<BOOL:${defines}>:-D$<JOIN:${defines},;-D>>"
            -MD -MF ${stamp}.d -MT ${stamp} ${src}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${src}
    DEPFILE ${stamp}.d
    COMMENT "clang: checking ${rel}"
    COMMAND_EXPAND_LISTS VERBATIM)
  list(APPEND stamps ${stamp})
endforeach()
add_custom_target(clang_check ALL DEPENDS ${stamps})
