# Every third-party library the game builds on, found once here (all from Debian packages).

# The web build has its own (emscripten's, and libraries built from Debian's sources).
if(EMSCRIPTEN)
  include(SdWebDependencies)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)

if(SD_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Graphics, text, audio. scripts/setup installs every one of these; a missing one stops the
# configuration with the name of what to install.
find_package(glfw3 3.3 REQUIRED)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# SVG icons, rasterised at start-up at the display's scale.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
find_package(OpenAL REQUIRED)
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  target_include_directories(OpenAL::OpenAL INTERFACE ${OPENAL_INCLUDE_DIR})
  target_link_libraries(OpenAL::OpenAL INTERFACE ${OPENAL_LIBRARY})
endif()

# Physics: CMake's own FindBullet (module mode); Debian's Bullet CONFIG file is broken.
find_package(Bullet MODULE REQUIRED)

# Navigation: Debian ships no CMake config nor .pc for Recast/Detour.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIB Recast)
find_library(DETOUR_LIB Detour)
find_library(DETOUR_CROWD_LIB DetourCrowd)
if(NOT (RECAST_INCLUDE_DIR AND RECAST_LIB AND DETOUR_LIB AND DETOUR_CROWD_LIB))
  message(FATAL_ERROR "Recast/Detour not found: install librecast-dev (scripts/setup does)")
endif()
if(NOT TARGET recast::recast)
  add_library(recast::recast INTERFACE IMPORTED)
  target_include_directories(recast::recast INTERFACE ${RECAST_INCLUDE_DIR})
  target_link_libraries(recast::recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
endif()
