# Writes the public header kivrel/blend_mode.h from the blend-mode table of
# the compositor (src/compose/blend_modes.h): the BlendMode constants and the
# table of labels and descriptions. CMake runs again when the table changes.
#
#   kivrel_blend_mode_header(<table header> <output header>)
function(kivrel_blend_mode_header table out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(READ ${table} text)
  string(FIND "${text}" "#define KIVREL_BLEND_MODE_TABLE(X)" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "${table}: no KIVREL_BLEND_MODE_TABLE")
  endif()
  string(SUBSTRING "${text}" ${begin} -1 text)
  string(FIND "${text}" "// clang-format on" end)
  string(SUBSTRING "${text}" 0 ${end} text)
  # Semicolons would split CMake lists: carried through as a placeholder.
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  set(row_regex "X\\(([A-Za-z0-9_]+),[ \t\r\n\\\\]*([0-9]+),[ \t\r\n\\\\]*\"([^\"]*)\",[ \t\r\n\\\\]*\"([^\"]*)\"")
  string(REGEX MATCHALL "${row_regex}" rows "${text}")
  if(NOT rows)
    message(FATAL_ERROR "${table}: no rows in KIVREL_BLEND_MODE_TABLE")
  endif()
  set(enumerators "")
  set(infos "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "${row_regex}" _ "${row}")
    string(APPEND enumerators "    ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2},  // ${CMAKE_MATCH_3}\n")
    string(APPEND infos "    {BlendMode::${CMAKE_MATCH_1}, \"${CMAKE_MATCH_3}\", \"${CMAKE_MATCH_4}\"},\n")
  endforeach()
  set(content "// The blend modes of the zoomed masked blit (CompositingOperations::
// KivAlphaMaskBlt24_WithZoom): named values of its int32 bmode parameter and a
// label and one-line description of each mode. Any value not listed draws
// nothing. Written by the build from the compositor's mode table; do not edit.
#pragma once

#include <cstdint>

namespace kivrel {

enum class BlendMode : int32_t {
${enumerators}};

struct BlendModeInfo {
    BlendMode mode;
    const char* label;        // short name, e.g. \"multiply\"
    const char* description;  // what the mode paints, one line
};

// Every mode, in increasing value.
inline constexpr BlendModeInfo kBlendModes[] = {
${infos}};

}  // namespace kivrel
")
  # Written only when it changes, so an unrelated edit of the table rebuilds
  # nothing that includes the header.
  string(REPLACE "@SEMICOLON@" ";" content "${content}")
  file(WRITE ${out}.tmp "${content}")
  configure_file(${out}.tmp ${out} COPYONLY)
endfunction()
