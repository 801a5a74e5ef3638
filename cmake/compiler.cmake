set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# The sound is defined by exact arithmetic, so no fused multiply-adds and never fast-math.
add_compile_options(-ffp-contract=off -Wall -Wextra -Werror -Wno-missing-field-initializers)

if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # Unique symbols would pin the library in the host for good. GCC 12 reports -Wrestrict inside std::string.
  add_compile_options(-Wno-restrict $<$<PLATFORM_ID:Linux>:-fno-gnu-unique>)
else()
  add_compile_options(-Wno-ignored-attributes)  # Clang does not know the format "gnu_printf".
endif()

if(QVL_SANITIZE)
  set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS")
  add_compile_options(-fsanitize=${QVL_SANITIZE} -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QVL_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    add_compile_options(-Wno-maybe-uninitialized)  # Unreliable in instrumented code.
  endif()
else()
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
endif()

if(WIN32)
  enable_language(RC)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)
  # MinGW does not align the stack for 32-byte vectors, so their aligned moves become unaligned ones.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wa,-muse-unaligned-vector-move>)
  add_link_options(-static)
endif()
