# A build step that holds every library's links against the library table of
# docs/ARCHITECTURE.md (check-library-layers.py): a link the table does not
# name, a library missing from it, or a cycle between the project's
# libraries fails the build. CMake itself links static libraries in a cycle
# without a word, so the layers are checked here.

function(bqs_check_library_layers)
  set(lines)
  foreach(type STATIC_LIBRARY SHARED_LIBRARY MODULE_LIBRARY OBJECT_LIBRARY INTERFACE_LIBRARY EXECUTABLE)
    bqs_collect_targets(${CMAKE_SOURCE_DIR} ${type} targets)
    foreach(t IN LISTS targets)
      get_target_property(dir ${t} SOURCE_DIR)
      file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${dir})
      set(links)
      foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${t} ${prop})
        if(value)
          list(APPEND links ${value})
        endif()
      endforeach()
      list(JOIN links " " links)
      list(APPEND lines "${t}\t${type}\t${dir}\t${links}")
    endforeach()
  endforeach()
  list(JOIN lines "\n" content)
  set(graph ${CMAKE_BINARY_DIR}/library-links.txt)
  file(CONFIGURE OUTPUT ${graph} CONTENT "${content}\n" @ONLY)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(script ${CMAKE_SOURCE_DIR}/cmake/check-library-layers.py)
  set(table ${CMAKE_SOURCE_DIR}/docs/ARCHITECTURE.md)
  set(stamp ${CMAKE_BINARY_DIR}/library-layers.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} --table ${table} --links ${graph}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${table} ${graph}
    COMMENT "Checking each library's links against docs/ARCHITECTURE.md"
    VERBATIM)
  add_custom_target(check_library_layers ALL DEPENDS ${stamp})
endfunction()
