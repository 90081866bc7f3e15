# The game code's layers: one static library per folder of src/ named in MILTEQ_LAYERS, each
# linking the one below it, and milteq_game, the whole game (every layer), for the programs,
# tools and tests. src/app/main.cpp and src/app/headless.cpp are the programs' own files.
set(MILTEQ_LAYER_CHECK ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
file(GLOB_RECURSE MILTEQ_LAYERED_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)

# Checked now, so a reaching include stops the configuration with the file and line ...
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src "-DLAYERS=platform;${MILTEQ_LAYERS}"
          -P ${MILTEQ_LAYER_CHECK}
  RESULT_VARIABLE layer_check_result)
if(NOT layer_check_result EQUAL 0)
  message(FATAL_ERROR "An include in src/ reaches a layer above its own (see above)")
endif()
# ... and before every build of the game code, for the files edited since.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src "-DLAYERS=platform;${MILTEQ_LAYERS}"
          -P ${MILTEQ_LAYER_CHECK}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
  DEPENDS ${MILTEQ_LAYERED_FILES} ${MILTEQ_LAYER_CHECK}
  COMMENT "Checking that every include in src/ stays in its layer or below"
  VERBATIM)
add_custom_target(layer-check DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)

set(below "")
foreach(layer IN LISTS MILTEQ_LAYERS)
  file(GLOB layer_sources CONFIGURE_DEPENDS src/${layer}/*.cpp)
  list(REMOVE_ITEM layer_sources ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/headless.cpp)
  add_library(milteq_layer_${layer} STATIC ${layer_sources})
  target_include_directories(milteq_layer_${layer} PUBLIC src)
  add_dependencies(milteq_layer_${layer} layer-check)
  if(below)
    target_link_libraries(milteq_layer_${layer} PUBLIC milteq_layer_${below})
  endif()
  list(APPEND MILTEQ_LAYER_LIBRARIES milteq_layer_${layer})
  set(below ${layer})
endforeach()

add_library(milteq_game INTERFACE)
target_link_libraries(milteq_game INTERFACE milteq_layer_${below})
