// Entity types by name, with parent types and ancestor bits.
//
// Each type gets a small id and a set of ancestor bits (itself included), so
// "is this a btn?" is one bit test and a lookup by name one map search. The
// C++ class hierarchy mirrors the type hierarchy: a type's class derives from
// its parent type's class, which registration checks.
//
// One class may be registered under several names, each with its own
// variant: types that differ only in a row of a table (which key, which
// sound) share the class, which reads its row from typeInfo().variant at
// creation. idOf<T>, and so World::create<T>, then give the first of them.
#pragma once

#include "engine/entity.h"
#include "engine/handler.h"
#include "engine/ids.h"

#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include "engine/string_hash.h"

#include <unordered_map>
#include <vector>

namespace tt {

inline constexpr int kMaxTypes = 512;

struct TypeInfo {
  std::string name;
  TypeId id = kNone;
  TypeId parent = kNone;
  std::bitset<kMaxTypes> ancestors;  // includes the type itself
  HandlerMask handlers = 0;          // kinds the type (or an ancestor) defines
  bool persistent = false;
  int variant = kNone;  // from TypeOptions; not inherited
  std::unique_ptr<Entity> (*make)() = nullptr;

  bool has(Handler h) const { return (handlers & bit(h)) != 0; }
};

struct TypeOptions {
  bool persistent = false;
  int variant = kNone;  // a number the type's instances read, e.g. a table row
};

namespace detail {
// A handler counts as defined when the name found in T is not Entity's own.
template <class T>
HandlerMask handlerMaskOf() {
  HandlerMask m = 0;
#define TT_HANDLER(kind, fn) \
  if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Entity::fn)>) m |= bit(Handler::kind);
  TT_HANDLER(kCreate, onCreate)
  TT_HANDLER(kDestroy, onDestroy)
  TT_HANDLER(kEarlyFrame, onEarlyFrame)
  TT_HANDLER(kFrame, onFrame)
  TT_HANDLER(kLateFrame, onLateFrame)
  TT_HANDLER(kDraw, onDraw)
  TT_HANDLER(kOverlayDraw, onOverlayDraw)
  TT_HANDLER(kPostDraw, onPostDraw)
  TT_HANDLER(kPress, onPress)
  TT_HANDLER(kRelease, onRelease)
  TT_HANDLER(kGlobalPress, onGlobalPress)
  TT_HANDLER(kGlobalRelease, onGlobalRelease)
  TT_HANDLER(kPointerEnter, onPointerEnter)
  TT_HANDLER(kBackKey, onBackKey)
  TT_HANDLER(kTab, onTab)
  TT_HANDLER(kHome, onHome)
  TT_HANDLER(kScreenStart, onScreenStart)
  TT_HANDLER(kScreenEnd, onScreenEnd)
  TT_HANDLER(kAnimationEnd, onAnimationEnd)
  TT_HANDLER(kNotify, onNotify)
  TT_HANDLER(kTimer, onTimer)
  TT_HANDLER(kUser, onUser)
#undef TT_HANDLER
  return m;
}
}  // namespace detail

class TypeRegistry {
 public:
  // Registers class T under `name` as a child of the type registered for
  // class P (void: no parent type). Returns the id, or kNone when the name
  // is taken, the parent is not registered or the table is full.
  template <class T, class P = void>
  TypeId add(std::string_view name, TypeOptions options = {}) {
    static_assert(std::is_base_of_v<Entity, T>);
    TypeId parent = kNone;
    if constexpr (!std::is_void_v<P>) {
      static_assert(std::is_base_of_v<P, T>, "a type's class must derive from its parent's");
      auto it = by_class_.find(std::type_index(typeid(P)));
      if (it == by_class_.end()) return kNone;
      parent = it->second;
    }
    const TypeId id = addInfo(name, parent, detail::handlerMaskOf<T>(), options,
                              [] { return std::unique_ptr<Entity>(new T()); });
    if (id != kNone) by_class_.emplace(std::type_index(typeid(T)), id);
    return id;
  }

  // kNone for an unknown name.
  TypeId find(std::string_view name) const;
  // The id registered for class T, or kNone.
  template <class T>
  TypeId idOf() const {
    auto it = by_class_.find(std::type_index(typeid(T)));
    return it == by_class_.end() ? kNone : it->second;
  }
  bool valid(TypeId id) const { return id >= 0 && id < static_cast<TypeId>(types_.size()); }
  const TypeInfo& info(TypeId id) const { return *types_[static_cast<size_t>(id)]; }
  bool isA(TypeId type, TypeId base) const;
  size_t size() const { return types_.size(); }

 private:
  TypeId addInfo(std::string_view name, TypeId parent, HandlerMask handlers, TypeOptions options,
                 std::unique_ptr<Entity> (*make)());

  std::vector<std::unique_ptr<TypeInfo>> types_;  // stable addresses: entities point at them
  NameMap<TypeId> by_name_;
  std::unordered_map<std::type_index, TypeId> by_class_;
};

}  // namespace tt
