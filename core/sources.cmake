# The core's sources, relative to this folder, for QUARNEL_PLATFORM:
# QUARNEL_CORE_SOURCES, and QUARNEL_SETTINGS_SOURCES for the settings file
# (a library of its own). The main build and the fuzz build both take them
# from here.
set(QUARNEL_CORE_SOURCES
  platform/platform_error.cpp
  platform/atomic_file.cpp
  text/text.cpp
  text/get_field.cpp
  text/cp1252.cpp
  table/entry_table.cpp
  table/line_reader.cpp
  table/extract_file.cpp
  table/extract_lines.cpp
  table/range_source.cpp
  table/row_layout.cpp
  table/piece_loader.cpp
  table/extract_loader.cpp
  table/extract_preload.cpp
  table/reload_rule.cpp
  table/extract_reload.cpp
  search/searches.cpp
  search/find_text.cpp
  search/find_index.cpp
  search/station_key.cpp
  dates/date_time.cpp
  dates/date_format.cpp
  dates/date_reader.cpp
  dates/date_shading.cpp
  export/locator.cpp
  export/fixed_format.cpp
  export/map_script.cpp
  export/row_text.cpp
  export/map_address.cpp
  desktop/command_line.cpp
  desktop/extract_location.cpp
  desktop/window_caption.cpp
  desktop/desktop_exec.cpp
  desktop/download_copies.cpp
  desktop/data_file_note.cpp
)
# The platform layer: the headers in platform/ and one implementation of them.
if(QUARNEL_PLATFORM STREQUAL "windows")
  list(APPEND QUARNEL_CORE_SOURCES
    platform/windows/errors.cpp
    platform/windows/wide_path.cpp
    platform/windows/file_system.cpp
    platform/windows/atomic_file.cpp
    platform/windows/user_folders.cpp
    platform/windows/local_time.cpp
    platform/windows/shared_file.cpp
    platform/windows/file_writers.cpp
    platform/windows/program_arguments.cpp
    # No column memory of its own: the portable growth serves.
    platform/portable/growable_array.cpp
    platform/portable/page_toucher.cpp)
else()
  list(APPEND QUARNEL_CORE_SOURCES
    platform/errno_errors.cpp
    platform/${QUARNEL_PLATFORM}/file_system.cpp
    platform/${QUARNEL_PLATFORM}/atomic_file.cpp
    # The XDG rule for the settings folder, over each system's home.
    platform/xdg_user_folders.cpp
    platform/${QUARNEL_PLATFORM}/user_folders.cpp
    platform/${QUARNEL_PLATFORM}/local_time.cpp
    platform/${QUARNEL_PLATFORM}/shared_file.cpp
    platform/${QUARNEL_PLATFORM}/file_writers.cpp
    platform/program_arguments_posix.cpp
    platform/${QUARNEL_PLATFORM}/growable_array.cpp
    platform/${QUARNEL_PLATFORM}/page_toucher.cpp)
endif()

set(QUARNEL_SETTINGS_SOURCES
  settings/ini_file.cpp
  settings/ini_value.cpp
  settings/settings_path.cpp
  settings/stored_settings.cpp
)
