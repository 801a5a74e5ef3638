find_package(Threads REQUIRED)

# The header-only libraries serve both targets. Their folders are linked into the build tree one by one, because the
# cross compiler must never see the rest of the build machine's headers.
set(portable_headers ${PROJECT_BINARY_DIR}/portable_headers)
file(MAKE_DIRECTORY ${portable_headers})
foreach(header boost/version.hpp fmt/core.h stb/stb_image.h)
  cmake_path(GET header PARENT_PATH library)
  find_path(${library}_root ${header} PATHS /usr/include /usr/local/include REQUIRED)
  file(CREATE_LINK ${${library}_root}/${library} ${portable_headers}/${library} SYMBOLIC)
endforeach()

# What every target of the project compiles with.
add_library(qvl_base INTERFACE)
target_include_directories(qvl_base INTERFACE ${PROJECT_SOURCE_DIR}/src ${QVL_GENERATED}/src)
target_include_directories(qvl_base SYSTEM INTERFACE ${portable_headers})
target_compile_definitions(qvl_base INTERFACE FMT_HEADER_ONLY)
target_link_libraries(qvl_base INTERFACE Threads::Threads)

# The operating system's libraries, for the platform layer and the tools alone.
add_library(qvl_system INTERFACE)
if(WIN32)
  target_link_libraries(qvl_system INTERFACE
    advapi32 comctl32 gdi32 gdiplus imm32 ole32 shell32 user32 uuid version winmm)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(desktop REQUIRED IMPORTED_TARGET x11 cairo fontconfig alsa)
  target_link_libraries(qvl_system INTERFACE PkgConfig::desktop ${CMAKE_DL_LIBS})
endif()
