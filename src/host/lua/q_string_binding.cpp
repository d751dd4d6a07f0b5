/*
 * Exposes QString's joining, formatting and time texts to scripts, along with one shared text
 * buffer. Script arguments pass through formatArgs, which turns them into typed FormatArg values
 * for ConcatArgs or Format. GetShareStringBuilder hands out a handle to the buffer, and Append,
 * ToString, Clear and Length work on it through builder(). The buffer is shared state: text left
 * by one user is still there for the next until Clear is called.
 */
#include <lua.hpp>

#include "foundation/q_string.h"
#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"

namespace bingo::host::lua {

namespace {

using foundation::QString;

const BoundClass kQStringClass{"QString"};

// Texts, numbers and truth values as format arguments; nil adds nothing.
std::vector<foundation::FormatArg> formatArgs(const Args& a, int first) {
  std::vector<foundation::FormatArg> out;
  for (int i = first; i <= a.count(); ++i) {
    switch (lua_type(a.L(), i)) {
      case LUA_TNIL:
        // A nil still takes a slot, so later arguments keep their positions: for (nil, 5) the 5
        // stays the second argument.
        out.emplace_back(std::monostate{});
        break;
      case LUA_TBOOLEAN:
        out.emplace_back(a.Bool(i, "arg"));
        break;
      case LUA_TNUMBER: {
        double v = a.Number(i, "arg");
        // Range first: the cast is only defined for values that fit.
        if (v > -9.0e15 && v < 9.0e15 && v == static_cast<double>(static_cast<std::int64_t>(v))) {
          // Lua numbers arrive as doubles, so whole ones are handed on as integers: 3.0 becomes
          // the integer 3, while 2.5 and 1e16 stay doubles. NaN fails the range test and stays a
          // double too.
          out.emplace_back(static_cast<std::int64_t>(v));
        } else {
          out.emplace_back(v);
        }
        break;
      }
      case LUA_TSTRING:
        out.emplace_back(std::string(a.Text(i, "arg")));
        break;
      default:
        a.fail(i, "arg", "text, number or boolean");
    }
  }
  return out;
}

int Concat(lua_State* L) {
  return Protect(L, [L] {
    Push(L, QString::ConcatArgs(formatArgs(Args(L), 1)));
    return 1;
  });
}

int Format(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string src(a.Text(1, "src"));
    Push(L, QString::Format(src, formatArgs(a, 2)));
    return 1;
  });
}

// The shared text buffer as a handle of its own: sb:Append(...), sb:ToString(), sb:Clear(),
// sb.Length. It lives for the whole process, so the handle does not own it.
const BoundClass kStringBuilderClass{"StringBuilder"};

std::string& builder(const Args& a) {
  return *a.Self<std::string>(kStringBuilderClass);
}

int GetShareStringBuilder(lua_State* L) {
  return Protect(L, [L] {
    std::string& shared = QString::GetShareStringBuilder();
    // The empty deleter makes collecting a handle harmless to the buffer. Handles from separate
    // calls point to the same string, so text appended through one shows in the others.
    PushOwned(L, kStringBuilderClass, std::shared_ptr<void>(&shared, [](void*) {}));
    return 1;
  });
}

int Append(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Arguments start at 2 because 1 is the handle. They are all converted before the buffer is
    // touched, so a rejected argument leaves the text as it was.
    builder(a) += QString::ConcatArgs(formatArgs(a, 2));
    // Dropping everything above index 1 leaves the handle on top as the result, so calls can be
    // chained: sb:Append("a"):Append(1).
    lua_settop(L, 1);
    return 1;
  });
}

int ToString(lua_State* L) {
  return Protect(L, [L] {
    Push(L, builder(Args(L)));
    return 1;
  });
}

int Clear(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    builder(a).clear();
    lua_settop(L, 1);
    return 1;
  });
}

int Length(lua_State* L) {
  return Protect(L, [L] {
    // The length counts bytes, not characters: a letter that takes two bytes in UTF-8 adds 2.
    Push(L, static_cast<double>(builder(Args(L)).size()));
    return 1;
  });
}

}  // namespace

void RegisterQString(lua_State* L) {
  ClassBuilder(L, kStringBuilderClass)
      .Method("Append", Append)
      .Method("ToString", ToString)
      .Method("Clear", Clear)
      .Property("Length", Length);
  ClassBuilder(L, kQStringClass)
      .Static("GetShareStringBuilder", GetShareStringBuilder)
      .Static("Concat", Concat)
      .Static("Format", Format)
      .Static("TimeFormat_MS", Wrap<&QString::TimeFormat_MS>::Function)
      .Static("TimeFormat_HM", Wrap<&QString::TimeFormat_HM>::Function)
      .Static("TimeFormat_HMS", Wrap<&QString::TimeFormat_HMS>::Function)
      .Static("TimeFormat_DHMS", Wrap<&QString::TimeFormat_DHMS>::Function);
}

}  // namespace bingo::host::lua
