# Generated assets: the sounds are made at build time from assets/sounds/recipes.txt,
# so the repository keeps text only. Without sox or espeak-ng the code still builds
# and the game runs silent.

set(ZH_SOUND_RECIPES "${ZH_ASSETS_DIR}/sounds/recipes.txt")
set(ZH_SOUND_SCRIPT "${CMAKE_SOURCE_DIR}/scripts/gen_sounds.sh")
set(ZH_SOUNDS_STAMP "${ZH_GENERATED_DIR}/sounds.stamp")
set(ZH_SOUNDS_HINT "install sox and espeak-ng (bash scripts/setup.sh)")

# Re-read the recipes when they change, so the list of outputs stays right.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZH_SOUND_RECIPES}")

set(ZH_SOUND_OUTPUTS "")
if(EXISTS "${ZH_SOUND_RECIPES}")
  file(STRINGS "${ZH_SOUND_RECIPES}" _zh_recipe_lines ENCODING UTF-8)
  foreach(_zh_line IN LISTS _zh_recipe_lines)
    # Working tracks start with "_" and are not shipped.
    if(_zh_line MATCHES "^([A-Za-z0-9][A-Za-z0-9_/]*)[ \t]")
      list(APPEND ZH_SOUND_OUTPUTS "${ZH_GENERATED_DIR}/sounds/${CMAKE_MATCH_1}.wav")
    endif()
  endforeach()
endif()

find_program(ZH_SOX sox)
find_program(ZH_ESPEAK espeak-ng)
find_program(ZH_BASH bash)

if(EXISTS "${ZH_SOX}" AND EXISTS "${ZH_ESPEAK}" AND ZH_BASH AND ZH_SOUND_OUTPUTS)
  add_custom_command(
    OUTPUT "${ZH_SOUNDS_STAMP}" ${ZH_SOUND_OUTPUTS}
    COMMAND "${ZH_BASH}" "${ZH_SOUND_SCRIPT}" "${ZH_SOUND_RECIPES}" "${ZH_GENERATED_DIR}"
    DEPENDS "${ZH_SOUND_RECIPES}" "${ZH_SOUND_SCRIPT}"
    COMMENT "Generating sounds from assets/sounds/recipes.txt"
    VERBATIM)
  add_custom_target(zh_sounds ALL DEPENDS "${ZH_SOUNDS_STAMP}")
else()
  message(WARNING "sounds: sox or espeak-ng not found; the game will be silent -- ${ZH_SOUNDS_HINT}")
  add_custom_target(zh_sounds ALL
    COMMAND "${CMAKE_COMMAND}" -E echo "sounds: not generated -- ${ZH_SOUNDS_HINT}"
    VERBATIM)
endif()

# The test target is defined after this file is included; wire it once the
# directory is fully read.
function(_zh_sounds_wire_targets)
  foreach(_zh_target zhovrak zhovrak_tests)
    if(TARGET ${_zh_target})
      add_dependencies(${_zh_target} zh_sounds)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _zh_sounds_wire_targets)
