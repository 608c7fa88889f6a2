# The browser build (emcmake cmake): the engine, the game and the synthesiser compiled to
# WebAssembly against the libraries scripts/web-deps.sh builds from Debian's sources, linked
# into quibzy.js + quibzy.wasm with the assets packed beside them (quibzy.data).
set(QUIBZY_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps.sh installed the browser build's libraries")
set(QUIBZY_WEB_ART "" CACHE PATH "The sprites the native build exported (--export-art)")
set(QUIBZY_WEB_LOCALE "" CACHE PATH "The message catalogues the native build compiled (locale/)")
set(QUIBZY_WEB_FONT "/usr/share/fonts/truetype/andika/Andika-Bold.ttf" CACHE FILEPATH
    "The font file packed with the page")

# emscripten's libc++ has the coroutine machinery only under its Coroutines TS flag.
# Its clang warns that the flag will go, and takes routines that start themselves again for
# endless recursion.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts>
                    -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)
include_directories(SYSTEM ${QUIBZY_WEB_DEPS}/include ${QUIBZY_WEB_DEPS}/include/SDL2)
# By full path: emscripten reads -lSDL2 as a request for its own download of SDL.
set(web_lib ${QUIBZY_WEB_DEPS}/lib)

quibzy_library(quibzy_engine platform/engine)
quibzy_library(quibzy_tween platform/tween quibzy_engine)
quibzy_library(quibzy_synth platform/synth quibzy_engine)
quibzy_library(quibzy_sdk platform/sdk quibzy_engine ${web_lib}/libsqlite3.a)
quibzy_library(quibzy_game game quibzy_engine quibzy_tween quibzy_sdk)

# The SDL backends that need no desktop library, and the browser's own pieces.
set(sdl_sources sdl_renderer.cpp sdl_text.cpp sdl_audio_output.cpp sdl_window.cpp
    sdl_clipboard.cpp sdl_url_opener.cpp)
list(TRANSFORM sdl_sources PREPEND ${CMAKE_SOURCE_DIR}/platform/sdl/)
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_library(quibzy_web STATIC ${sdl_sources} ${web_sources})
target_include_directories(quibzy_web PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quibzy_web PUBLIC quibzy_engine quibzy_synth quibzy_sdk
                      ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a
                      ${web_lib}/libSDL2.a)

set(app_sources command_line.cpp event_log_writer.cpp input_script.cpp script_player.cpp
    sound_maker.cpp quit_cause.cpp game_start.cpp clip_cache.cpp saving_notice.cpp process_memory.cpp)
list(TRANSFORM app_sources PREPEND ${CMAKE_SOURCE_DIR}/app/)
add_executable(quibzy ${CMAKE_SOURCE_DIR}/app/web/web_main.cpp ${app_sources})
target_include_directories(quibzy PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(quibzy PRIVATE quibzy_game quibzy_web)
target_compile_definitions(quibzy PRIVATE QUIBZY_VERSION="${PROJECT_VERSION}")

# The packed assets: the sounds and settings as they are, the exported sprites, the font and
# the compiled catalogues.
set(packed "${CMAKE_SOURCE_DIR}/assets/sound@/assets/sound"
    "${CMAKE_SOURCE_DIR}/assets/config@/assets/config"
    "${QUIBZY_WEB_ART}@/assets/sprites"
    "${QUIBZY_WEB_FONT}@/assets/fonts/Andika-Bold.ttf"
    "${QUIBZY_WEB_LOCALE}@/locale")
set(link_flags -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sMAX_WEBGL_VERSION=2 -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']" "-sEXPORTED_FUNCTIONS=['_main']"

    # (the list is a file: its name starts with a $ the shell would expand)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library-functions.json"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js")
foreach(p ${packed})
  list(APPEND link_flags "SHELL:--preload-file ${p}")
endforeach()
target_link_options(quibzy PRIVATE ${link_flags})
set_target_properties(quibzy PROPERTIES SUFFIX ".js")
set_property(TARGET quibzy APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/pre.js
             ${CMAKE_SOURCE_DIR}/app/web/library-functions.json)
