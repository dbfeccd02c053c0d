# The files of a Linux installation beyond the program, in the forms Debian's
# packages use: the manual pages and the changelog compressed with
# "gzip -9n" (no name, no time stamp: the same bytes from every build), and
# the licence as a machine-readable copyright file. Written at configure time
# into ROTCHAMP_PACKAGE_DIR, from the configured pages, doc/changelog and
# LICENSE.
set(ROTCHAMP_PACKAGE_DIR "${CMAKE_CURRENT_BINARY_DIR}/package")
file(MAKE_DIRECTORY "${ROTCHAMP_PACKAGE_DIR}/man1" "${ROTCHAMP_PACKAGE_DIR}/fr/man1")
find_program(ROTCHAMP_GZIP gzip REQUIRED)

function(rotchamp_gzip input output)
  execute_process(COMMAND "${ROTCHAMP_GZIP}" -9n -c INPUT_FILE "${input}" OUTPUT_FILE "${output}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${input}: ${status}")
  endif()
endfunction()

rotchamp_gzip("${CMAKE_CURRENT_BINARY_DIR}/rotchamp.1" "${ROTCHAMP_PACKAGE_DIR}/man1/rotchamp.1.gz")
rotchamp_gzip("${CMAKE_CURRENT_BINARY_DIR}/fr/rotchamp.1" "${ROTCHAMP_PACKAGE_DIR}/fr/man1/rotchamp.1.gz")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/changelog LICENSE)
rotchamp_gzip("${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog" "${ROTCHAMP_PACKAGE_DIR}/changelog.gz")

# The copyright file: the holder line of LICENSE, then its permission notice
# as the License paragraph, each line indented by one space and an empty line
# written " .".
file(STRINGS LICENSE licence_lines)
list(POP_FRONT licence_lines licence_name)
if(NOT licence_name STREQUAL "MIT License")
  message(FATAL_ERROR "LICENSE: expected the MIT licence, found \"${licence_name}\"")
endif()
set(holder "")
set(notice "")
foreach(line IN LISTS licence_lines)
  if(holder STREQUAL "" AND line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holder "${CMAKE_MATCH_1}")
  elseif(NOT holder STREQUAL "")
    if(line STREQUAL "")
      string(APPEND notice " .\n")
    else()
      string(APPEND notice " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" notice "${notice}")
string(REGEX REPLACE "( \\.\n)+$" "" notice "${notice}")
file(WRITE "${ROTCHAMP_PACKAGE_DIR}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: rotchamp
Upstream-Contact: rotchamp developers <rotchamp@example.org>
Source: https://rotchamp.example.org/

Files: *
Copyright: ${holder}
License: Expat

License: Expat
${notice}")
