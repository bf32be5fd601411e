# Each library sees only the folders of the layers it links (docs/architecture.md). Headers are
# included by their path from the repository root ("meters/MeterEngine.h"), so a library is given,
# in place of the root, a folder in the build tree that holds a link to its own source folder
# alone; it exports that folder to whatever links it. A header of a layer the library does not
# link is then not found, and the build says so. Tools, tests and benchmarks stand outside the
# layers and keep the whole root.
#
# velunor_layer(target folder): the target sees `folder` and exports it; a library names its own
# folder, and a platform library also the folder whose interface it implements.
function(velunor_layer target folder)
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${view}/${folder})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${view})
endfunction()
