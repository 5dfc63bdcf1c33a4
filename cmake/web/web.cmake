include_guard(GLOBAL)
# Link settings every browser target shares. Included by the web build's
# CMake (if(EMSCRIPTEN)); the options live in link.rsp because CMake mangles
# the `$` in emcc's library function names.
#   link.rsp: SDL's audio needs autoResumeAudioContext and dynCall from
#   emscripten's JS library; -sMINIFY_HTML=0 avoids a crash of 3.1.6's HTML
#   minifier; memory grows on demand (the page cannot know its peak).
# tinytunes_web_link(target [PAGE] [SHELL file])
# Adds the shared link options to `target`. With PAGE the target is linked
# to an .html page from shell.html (a page-filling canvas with id `canvas`,
# console output, fatal errors as "tinytunes: error <text>"), or from SHELL,
# for the web only; without it the target stays a .js program that also
# runs under Node.
function(tinytunes_web_link target)
  cmake_parse_arguments(ARG "PAGE" "SHELL" "" ${ARGN})
  set(rsp "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/link.rsp")
  target_link_options(${target} PRIVATE "SHELL:@${rsp}")
  set(depends "${rsp}")
  if(ARG_PAGE)
    set(shell "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/shell.html")
    if(ARG_SHELL)
      set(shell "${ARG_SHELL}")
    endif()
    target_link_options(${target} PRIVATE "SHELL:--shell-file ${shell}" "SHELL:-sENVIRONMENT=web")
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    list(APPEND depends "${shell}")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${depends})
endfunction()
