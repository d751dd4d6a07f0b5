# The script runtime: LuaJIT 2.1 and the Lua 5.1 builds of the native modules the scripts open.
# The modules are linked directly (their static 5.1 builds) so that the client never looks for
# loose module files at run time. 'bit' is part of LuaJIT itself.
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit>=2.1)

function(bingo_find_lua_module var name)
  find_library(${var} NAMES liblua5.1-${name}.a lua5.1-${name} REQUIRED)
endfunction()
bingo_find_lua_module(BINGO_LUA_LPEG lpeg)
bingo_find_lua_module(BINGO_LUA_SOCKET socket)
bingo_find_lua_module(BINGO_LUA_CJSON cjson)

add_library(bingo_lua_runtime INTERFACE)
target_link_libraries(bingo_lua_runtime INTERFACE
  ${BINGO_LUA_LPEG} ${BINGO_LUA_SOCKET} ${BINGO_LUA_CJSON} PkgConfig::LUAJIT)
