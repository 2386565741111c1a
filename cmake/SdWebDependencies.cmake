# The web build's libraries: emscripten's own GLFW-free HTML5 bindings, WebGL 2, OpenAL and the
# IndexedDB file system; Debian's header-only libraries through a private include folder (never
# /usr/include itself, whose C library headers would shadow the toolchain's); Bullet and
# Recast/Detour built by scripts/web-deps (its install prefix in SD_WEB_DEPS_PREFIX).

set(SD_WEB_DEPS_PREFIX "" CACHE PATH "Install prefix of scripts/web-deps (Bullet, Recast/Detour)")
if(NOT EXISTS "${SD_WEB_DEPS_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "SD_WEB_DEPS_PREFIX does not hold the web libraries: run scripts/build --web")
endif()

# The C++ library shims of the web toolchain (<coroutine>, std::bit_cast, float <charconv>),
# searched before the toolchain's own headers.
add_compile_options(-isystem ${PROJECT_SOURCE_DIR}/platform/web/std -Wno-deprecated-experimental-coroutine)
# Exceptions are caught where files are parsed (a damaged save must not end the game). By
# default they are emscripten's JavaScript-based ones; SD_WEB_EXCEPTIONS=wasm uses WebAssembly's
# own, which makes the module 0.43 MB smaller (60 kB gzipped) but no faster in node (within the
# noise of four interleaved runs), and needs care with coroutines: clang 14 crashes splitting
# some of them under WebAssembly exceptions (docs/web.md).
set(SD_WEB_EXCEPTIONS "js" CACHE STRING "How the web build throws: js or wasm")
set_property(CACHE SD_WEB_EXCEPTIONS PROPERTY STRINGS js wasm)
if(SD_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
else()
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()

set(sd_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${sd_web_include})
foreach(folder spdlog fmt nlohmann glm CLI)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${sd_web_include}/${folder} SYMBOLIC)
endforeach()

function(sd_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  endif()
  if(ARG_LINK)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# spdlog and fmt header-only: there is no web build of their compiled parts.
sd_web_interface(spdlog::spdlog INCLUDES ${sd_web_include}
  DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
sd_web_interface(nlohmann_json::nlohmann_json INCLUDES ${sd_web_include})
sd_web_interface(glm::glm INCLUDES ${sd_web_include})
sd_web_interface(CLI11::CLI11 INCLUDES ${sd_web_include})
# The drivers talk to the browser through html5.h; WebGL 2 is the GL ES 3.0 of the web.
sd_web_interface(glfw)
sd_web_interface(PkgConfig::GLESV2 LINK "-sMAX_WEBGL_VERSION=2" "-sMIN_WEBGL_VERSION=2")
sd_web_interface(PkgConfig::EGL)
sd_web_interface(OpenAL::OpenAL LINK "-lopenal")
sd_web_interface(Threads::Threads)

# stb: Debian ships it as a shared library, which cannot join a wasm module; the web build
# compiles the implementations itself.
add_library(sd_web_stb STATIC ${PROJECT_SOURCE_DIR}/platform/web/stb_implementation.c)
target_include_directories(sd_web_stb SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::STB ALIAS sd_web_stb)

# Bullet and Recast/Detour from scripts/web-deps.
set(BULLET_INCLUDE_DIRS ${SD_WEB_DEPS_PREFIX}/include/bullet)
set(BULLET_LIBRARIES ${SD_WEB_DEPS_PREFIX}/lib/libBulletDynamics.a
                     ${SD_WEB_DEPS_PREFIX}/lib/libBulletCollision.a
                     ${SD_WEB_DEPS_PREFIX}/lib/libLinearMath.a)
sd_web_interface(recast::recast INCLUDES ${SD_WEB_DEPS_PREFIX}/include/recastnavigation
  LINK ${SD_WEB_DEPS_PREFIX}/lib/libDetourCrowd.a ${SD_WEB_DEPS_PREFIX}/lib/libDetour.a
       ${SD_WEB_DEPS_PREFIX}/lib/libRecast.a)
