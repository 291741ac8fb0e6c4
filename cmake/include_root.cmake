# volink_include_root(TARGET FOLDER [BASE dir])
#
# Gives a library its own include root: build/include/TARGET holds FOLDER (a path below
# BASE, src/ by default) as a symbolic link to the real folder, and only that root is the
# library's include directory. Headers keep their paths from src/ ("platform/dos/x.h"),
# but a target finds one only when it links the library that owns it, directly or through
# another library's public links. The layer check (tests/layers) keeps the links to the
# layer table of docs/architecture.md.
function(volink_include_root target folder)
  cmake_parse_arguments(R "" "BASE" "" ${ARGN})
  if(NOT R_BASE)
    set(R_BASE ${CMAKE_SOURCE_DIR}/src)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(IS_SYMLINK ${link} OR EXISTS ${link})
    file(REMOVE ${link})
  endif()
  file(CREATE_LINK ${R_BASE}/${folder} ${link} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  set_property(TARGET ${target} PROPERTY VOLINK_INCLUDE_ROOT ${root})
endfunction()
