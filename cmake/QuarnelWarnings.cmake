# Warning flags for the project's own targets only, so a consumer's or a
# newer compiler's extra warnings never break a plain build; errors only when
# asked (the project's scripts ask: QUARNEL_WERROR). QUARNEL_STRICT_WARNINGS
# adds a stricter set.
function(quarnel_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -Wall -Wextra
      $<$<BOOL:${QUARNEL_STRICT_WARNINGS}>:-Wpedantic -Wshadow -Wconversion -Wold-style-cast>
      $<$<BOOL:${QUARNEL_WERROR}>:-Werror>)
  endforeach()
endfunction()
