# The few functions that the project's CMake files are written in.

# qvl_sources(<variable> <folder>)
# The sources below a folder, without those in the other target's windows/ or linux/ sub-folders.
function(qvl_sources variable folder)
  cmake_path(ABSOLUTE_PATH folder NORMALIZE)
  file(GLOB_RECURSE sources RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "(^|/)linux/")
  else()
    list(FILTER sources EXCLUDE REGEX "(^|/)windows/")
  endif()
  list(TRANSFORM sources PREPEND ${folder}/)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# qvl_add_library(<folder> [USES <targets>...] [EXCLUDE <regex>] [GENERATED <sources>...] [AFTER <steps>...])
# Makes the static library qvl_<folder>. GENERATED sources are relative to QVL_GENERATED. AFTER names the
# qvl_generate() steps that write them, or headers that the library and its users include.
function(qvl_add_library folder)
  cmake_parse_arguments(arg "" "EXCLUDE" "USES;GENERATED;AFTER" ${ARGN})
  qvl_sources(sources ${folder})
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
  endif()
  list(TRANSFORM arg_GENERATED PREPEND ${QVL_GENERATED}/)
  set_source_files_properties(${arg_GENERATED} PROPERTIES GENERATED TRUE)
  if(sources OR arg_GENERATED)
    add_library(qvl_${folder} STATIC ${sources} ${arg_GENERATED})
    target_link_libraries(qvl_${folder} PUBLIC qvl_base ${arg_USES})
  else()
    add_library(qvl_${folder} INTERFACE)
    target_link_libraries(qvl_${folder} INTERFACE qvl_base ${arg_USES})
  endif()
  foreach(step IN LISTS arg_AFTER)
    add_dependencies(qvl_${folder} generate_${step})
  endforeach()
endfunction()

# qvl_add_generator(<name> [USES <targets>...])
# Makes a tool that runs on the build machine, from the sources in the current folder.
function(qvl_add_generator name)
  cmake_parse_arguments(arg "" "" "USES" ${ARGN})
  if(QVL_GENERATE)
    qvl_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools)
    target_link_libraries(${name} PRIVATE qvl_base ${arg_USES})
  endif()
endfunction()

# qvl_generate(<step> COMMAND <tool> <arguments>... OUTPUTS <files>... [INPUTS <globs>...] [AFTER <steps>...])
# One run of a generator. INPUTS are relative to the project and OUTPUTS to QVL_GENERATED, where src/ is on the include
# path and install/ is copied beside the library. The step runs again when the tool, an input or an AFTER step changes.
add_custom_target(generated ALL)
function(qvl_generate step)
  cmake_parse_arguments(arg "" "" "COMMAND;OUTPUTS;INPUTS;AFTER" ${ARGN})
  if(NOT QVL_GENERATE)
    add_custom_target(generate_${step})
    return()
  endif()
  list(TRANSFORM arg_OUTPUTS PREPEND ${QVL_GENERATED}/)
  list(TRANSFORM arg_OUTPUTS REPLACE "/[^/]*$" "" OUTPUT_VARIABLE folders)
  list(REMOVE_DUPLICATES folders)
  set(inputs)
  if(arg_INPUTS)
    list(TRANSFORM arg_INPUTS PREPEND ${PROJECT_SOURCE_DIR}/)
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${arg_INPUTS})
  endif()
  foreach(earlier IN LISTS arg_AFTER)
    get_target_property(outputs generate_${earlier} QVL_OUTPUTS)
    list(APPEND inputs generate_${earlier} ${outputs})
  endforeach()
  list(GET arg_COMMAND 0 tool)
  if(TARGET ${tool})
    list(APPEND inputs ${tool})
  endif()
  add_custom_command(
    OUTPUT ${arg_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folders}
    COMMAND ${arg_COMMAND}
    DEPENDS ${inputs}
    COMMENT "Generating ${step}"
    VERBATIM)
  add_custom_target(generate_${step} DEPENDS ${arg_OUTPUTS})
  set_target_properties(generate_${step} PROPERTIES QVL_OUTPUTS "${arg_OUTPUTS}")
  add_dependencies(generated generate_${step})
endfunction()
