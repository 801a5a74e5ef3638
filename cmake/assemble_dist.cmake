# Run at build time: puts the generated data folders beside the library. Unchanged files are left alone.
foreach(folder Script Patch Fonts Manual)
  file(MAKE_DIRECTORY ${DIST}/${folder})
  if(EXISTS ${GENERATED}/install/${folder})
    file(COPY ${GENERATED}/install/${folder} DESTINATION ${DIST})
  endif()
endforeach()
