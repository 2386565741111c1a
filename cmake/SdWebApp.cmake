# sd_web_app(<target>): links the game executable for the browser (and node, for headless runs)
# and puts the page beside it in <build>/web/.

set(SD_WEB_FONT_DIR "" CACHE PATH "Folder of the subset fonts for the web build (scripts/build --web makes it)")

# The icon set drawn into PNGs at these sizes (the web build has no SVG renderer): an icon shown
# N pixels wide takes the smallest size at or above N (platform/render/png_icons.cpp).
set(SD_WEB_ICON_SIZES 32 64 128 256 CACHE STRING "Pixel sizes the web build's icons are drawn at")

# sd_web_icons(<out_dir> <pngs_var>): rsvg-convert draws every assets/icons/*.svg into
# <out_dir>/<size>/<name>.png.
function(sd_web_icons out_dir pngs_var)
  find_program(SD_RSVG_CONVERT rsvg-convert REQUIRED)
  file(GLOB svgs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/icons/*.svg)
  set(pngs)
  foreach(size IN LISTS SD_WEB_ICON_SIZES)
    foreach(svg IN LISTS svgs)
      get_filename_component(name ${svg} NAME_WE)
      set(png ${out_dir}/${size}/${name}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/${size}
        COMMAND ${SD_RSVG_CONVERT} -w ${size} -h ${size} -a -o ${png} ${svg}
        DEPENDS ${svg} VERBATIM)
      list(APPEND pngs ${png})
    endforeach()
  endforeach()
  set(${pngs_var} ${pngs} PARENT_SCOPE)
endfunction()

function(sd_web_app target)
  # When the browser's frame loop takes over, emscripten leaves main() by throwing a JavaScript
  # exception; WebAssembly exceptions would run main()'s destructors on the way out (the engine's
  # among them) and the page would go on drawing a destroyed game. With them, main.cpp is built
  # without exceptions, so its frame has nothing to clean up and its objects live on.
  if(SD_WEB_EXCEPTIONS STREQUAL "wasm")
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/main.cpp PROPERTIES
      COMPILE_OPTIONS "-fno-exceptions")
  endif()
  set(web_dir ${PROJECT_BINARY_DIR}/web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_dir} SUFFIX ".js")
  set(fonts_from /usr/share/fonts/truetype/dejavu)
  if(SD_WEB_FONT_DIR)
    set(fonts_from ${SD_WEB_FONT_DIR})
  endif()
  # The fonts and scene settings sit where the native game looks for them.
  set(dejavu /usr/share/fonts/truetype/dejavu)
  set(assets_at ${CMAKE_INSTALL_PREFIX}/share/survival-days)
  set(icons_dir ${PROJECT_BINARY_DIR}/web-icons)
  sd_web_icons(${icons_dir} icon_pngs)
  add_custom_target(${target}_icons DEPENDS ${icon_pngs})
  add_dependencies(${target} ${target}_icons)
  target_link_options(${target} PRIVATE
    "-sENVIRONMENT=web,node"
    "-sALLOW_MEMORY_GROWTH=1"
    "-sINITIAL_MEMORY=67108864"
    "-sEXIT_RUNTIME=0"
    "-sFORCE_FILESYSTEM=1"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-lidbfs.js"
    "-lhtml5"
    "--pre-js=${PROJECT_SOURCE_DIR}/platform/web/pre.js"
    "--preload-file=${fonts_from}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
    "--preload-file=${fonts_from}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf"
    "--preload-file=${PROJECT_SOURCE_DIR}/assets/scenes@${assets_at}/scenes"
    "--preload-file=${icons_dir}@${assets_at}/icons")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/web/pre.js ${icon_pngs})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/platform/web/index.html
            ${web_dir}/index.html)
endfunction()
