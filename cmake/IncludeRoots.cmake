# Includes flow one way: app -> game -> engine. Each layer's library compiles against an include
# root of its own that holds only that layer's folder (a link into the source tree), and hands it
# on to what links it; so a header of a layer above cannot even be found from below. Tests and
# benchmarks reach their shared helpers through the "tests" root.
set(SPELLWALK_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)

# spellwalk_include_root(FOLDER): the root ${SPELLWALK_INCLUDE_ROOTS}/FOLDER holding FOLDER.
function(spellwalk_include_root folder)
  set(root ${SPELLWALK_INCLUDE_ROOTS}/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${SPELLWALK_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
endfunction()

foreach(folder engine game app tests)
  spellwalk_include_root(${folder})
endforeach()
