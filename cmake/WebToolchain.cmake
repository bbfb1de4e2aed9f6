# Settings of the browser build (emscripten 3.1.6 from Debian). Nothing is fetched: the
# header-only libraries come from the host's Debian packages through a folder of links that
# holds only them, so no other host header can leak into the build.
set(HW_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HW_WEB_HOST_HEADERS})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Debian packages of scripts/deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${HW_WEB_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${HW_WEB_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${HW_WEB_HOST_HEADERS})

# Tail calls carry the sequences' symmetric transfer; exceptions are caught at the engine's
# dispatch boundaries, so they must unwind rather than abort.
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
# libc++ 13 has coroutines only under std::experimental, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# emscripten's JavaScript optimiser needs Debian's node-acorn, which a Node.js from outside
# Debian does not look for.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
