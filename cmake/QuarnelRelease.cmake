# The release this build is: its date and notes are CHANGELOG.md's newest
# version section, which must be PROJECT_VERSION's. Sets
#   QUARNEL_RELEASE_DATE       YYYY-MM-DD
#   QUARNEL_RELEASE_NOTES_XML  the notes as AppStream description markup
# and writes for the scripts, which read the release from the build rather
# than from the sources:
#   <build>/release/version    PROJECT_VERSION
#   <build>/release/date       QUARNEL_RELEASE_DATE
#   <build>/release/homepage   PROJECT_HOMEPAGE_URL
#   <build>/release/notes.md   the section, under a heading of its own

set(changelog_file ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_file})
file(READ ${changelog_file} changelog)

# "[Unreleased]" is not a version; the first heading that starts with a digit is.
set(heading_pattern "\n## \\[([0-9][^]\n]*)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\n")
if(NOT changelog MATCHES "${heading_pattern}")
  message(FATAL_ERROR "CHANGELOG.md has no version section: a line "
    "\"## [${PROJECT_VERSION}] - YYYY-MM-DD\" must head this version's notes")
endif()
set(heading "${CMAKE_MATCH_0}")
set(newest "${CMAKE_MATCH_1}")
set(QUARNEL_RELEASE_DATE "${CMAKE_MATCH_2}")
if(NOT newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest section is ${newest}, but the project's version is "
    "${PROJECT_VERSION}: a line \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" must head this version's notes")
endif()

string(FIND "${changelog}" "${heading}" start)
string(LENGTH "${heading}" length)
math(EXPR start "${start} + ${length}")
string(SUBSTRING "${changelog}" ${start} -1 notes)
string(FIND "${notes}" "\n## " end)
if(end GREATER_EQUAL 0)
  string(SUBSTRING "${notes}" 0 ${end} notes)
endif()
string(STRIP "${notes}" notes)
if(notes STREQUAL "")
  message(FATAL_ERROR "CHANGELOG.md's section for ${PROJECT_VERSION} says nothing")
endif()

file(WRITE ${PROJECT_BINARY_DIR}/release/version "${PROJECT_VERSION}\n")
file(WRITE ${PROJECT_BINARY_DIR}/release/date "${QUARNEL_RELEASE_DATE}\n")
file(WRITE ${PROJECT_BINARY_DIR}/release/homepage "${PROJECT_HOMEPAGE_URL}\n")
file(WRITE ${PROJECT_BINARY_DIR}/release/notes.md
  "# Quarnel ${PROJECT_VERSION} (${QUARNEL_RELEASE_DATE})\n\n${notes}\n")

# The AppStream form: "### Heading" and plain lines become paragraphs,
# "- item" lines (continued by indented ones) list items; `code` stays code
# and a link keeps its text.
function(quarnel_markup_inline text out)
  string(ASCII 1 semicolon)
  string(REPLACE "${semicolon}" ";" text "${text}")
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REGEX REPLACE "`([^`]*)`" "<code>\\1</code>" text "${text}")
  string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Semicolons would split the list of lines: held as byte 1 meanwhile.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" lines "${notes}")
string(REPLACE "\n" ";" lines "${lines}")
set(xml "")
set(open "")  # "p", "li" or empty: what the text being gathered becomes
set(text "")
set(in_list FALSE)
macro(quarnel_flush)
  if(NOT open STREQUAL "")
    quarnel_markup_inline("${text}" text)
    string(APPEND xml "<${open}>${text}</${open}>")
  endif()
  set(open "")
  set(text "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^### +(.*)$")
    quarnel_flush()
    if(in_list)
      string(APPEND xml "</ul>")
      set(in_list FALSE)
    endif()
    set(open p)
    set(text "${CMAKE_MATCH_1}")
    quarnel_flush()
  elseif(line MATCHES "^[-*] +(.*)$")
    quarnel_flush()
    if(NOT in_list)
      string(APPEND xml "<ul>")
      set(in_list TRUE)
    endif()
    set(open li)
    set(text "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ *$")
    quarnel_flush()
  elseif(open STREQUAL "")
    if(in_list)
      string(APPEND xml "</ul>")
      set(in_list FALSE)
    endif()
    set(open p)
    string(STRIP "${line}" text)
  else()
    string(STRIP "${line}" line)
    string(APPEND text " ${line}")
  endif()
endforeach()
quarnel_flush()
if(in_list)
  string(APPEND xml "</ul>")
endif()
set(QUARNEL_RELEASE_NOTES_XML "${xml}")
