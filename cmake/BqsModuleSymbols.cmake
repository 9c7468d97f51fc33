# A build step that checks every program loading one of the modules
# (add_library(... MODULE), opened by ModuleSymbol) exports what the module
# takes from it (check-module-symbols.py). It runs after every link of a
# program or a module, and a missing symbol fails the build.

function(bqs_collect_targets dir type out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(t IN LISTS targets)
    get_target_property(t_type ${t} TYPE)
    if(t_type STREQUAL type)
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    bqs_collect_targets(${sub} ${type} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(bqs_check_module_symbols)
  # The sanitizers' runtimes give the instrumented modules symbols of their
  # own; the plain build checks the same modules.
  if(BQS_SANITIZE OR BQS_FUZZ)
    return()
  endif()
  bqs_collect_targets(${CMAKE_SOURCE_DIR} MODULE_LIBRARY modules)
  bqs_collect_targets(${CMAKE_SOURCE_DIR} EXECUTABLE programs)
  if(NOT modules OR NOT programs)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(module_files)
  foreach(m IN LISTS modules)
    list(APPEND module_files $<TARGET_FILE:${m}>)
  endforeach()
  set(program_files)
  foreach(p IN LISTS programs)
    list(APPEND program_files $<TARGET_FILE:${p}>)
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/module-symbols.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/check-module-symbols.py
            --modules ${module_files} --programs ${program_files}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${modules} ${programs} ${CMAKE_SOURCE_DIR}/cmake/check-module-symbols.py
    COMMENT "Checking that the programs export what their modules take from them"
    VERBATIM)
  add_custom_target(check_module_symbols ALL DEPENDS ${stamp})
endfunction()
