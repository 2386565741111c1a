# sd_web_app(<target>): links the game executable for the browser (and node, for headless runs)
# and puts the page beside it in <build>/web/.

set(SD_WEB_FONT_DIR "" CACHE PATH "Folder of the subset fonts for the web build (scripts/build --web makes it)")

function(sd_web_app target)
  set(web_dir ${PROJECT_BINARY_DIR}/web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_dir} SUFFIX ".js")
  set(fonts_from /usr/share/fonts/truetype/dejavu)
  if(SD_WEB_FONT_DIR)
    set(fonts_from ${SD_WEB_FONT_DIR})
  endif()
  # The fonts and scene settings sit where the native game looks for them.
  set(dejavu /usr/share/fonts/truetype/dejavu)
  set(assets_at ${CMAKE_INSTALL_PREFIX}/share/survival-days)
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
    "--preload-file=${PROJECT_SOURCE_DIR}/assets/scenes@${assets_at}/scenes")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/web/pre.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/platform/web/index.html
            ${web_dir}/index.html)
endfunction()
