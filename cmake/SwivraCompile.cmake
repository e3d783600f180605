# Compile settings shared by every target of the project.

add_library(swivra_build_settings INTERFACE)
target_compile_definitions(swivra_build_settings INTERFACE
  QT_NO_KEYWORDS
  QT_NO_FOREACH
  QT_USE_QSTRINGBUILDER
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_STRICT_ITERATORS)
target_compile_options(swivra_build_settings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_include_directories(swivra_build_settings INTERFACE "${PROJECT_SOURCE_DIR}")

if(SWIVRA_SANITIZE)
  set(SWIVRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(swivra_build_settings INTERFACE ${SWIVRA_SANITIZER_FLAGS})
  target_link_options(swivra_build_settings INTERFACE ${SWIVRA_SANITIZER_FLAGS})
endif()

# swivra_add_layer(NAME <target> DIR <folder> LIBS <deps...>)
# One static library per layer, made of every source below the folder except its tests.
# New files are picked up at the next build without editing any CMake file.
function(swivra_add_layer)
  cmake_parse_arguments(ARG "" "NAME;DIR" "LIBS" ${ARGN})
  # Matched relative to the layer, so a checkout below any folder named "tests" still builds.
  file(GLOB_RECURSE relative_sources CONFIGURE_DEPENDS RELATIVE "${ARG_DIR}"
    "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.h")
  list(FILTER relative_sources EXCLUDE REGEX "(^|/)tests/")
  list(TRANSFORM relative_sources PREPEND "${ARG_DIR}/" OUTPUT_VARIABLE sources)
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${ARG_NAME} STATIC ${sources})
    target_link_libraries(${ARG_NAME} PUBLIC swivra_build_settings ${ARG_LIBS})
  else()
    # A layer with no sources yet still links its dependencies through.
    add_library(${ARG_NAME} INTERFACE)
    target_link_libraries(${ARG_NAME} INTERFACE swivra_build_settings ${ARG_LIBS})
  endif()
endfunction()
