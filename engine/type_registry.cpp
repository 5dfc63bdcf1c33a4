/*
 * Gives each entity type an id equal to its index in the table and stores its full ancestor set,
 * so isA() never walks up the parents.
 */
#include "engine/type_registry.h"

namespace tt {

TypeId TypeRegistry::addInfo(std::string_view name, TypeId parent, HandlerMask handlers,
                             TypeOptions options, std::unique_ptr<Entity> (*make)()) {
  // Refusals come before any change, so a failed call uses up no id.
  if (name.empty() || by_name_.find(name) != by_name_.end()) return kNone;
  if (types_.size() >= static_cast<size_t>(kMaxTypes)) return kNone;
  auto info = std::make_unique<TypeInfo>();
  info->name = std::string(name);
  info->id = static_cast<TypeId>(types_.size());
  info->parent = parent;
  info->handlers = handlers;
  info->make = make;
  info->persistent = options.persistent;
  info->variant = options.variant;
  if (parent != kNone) {
    // The parent registered earlier, so its set is complete: in a chain of ids 0, 1, 2, type 2
    // ends with bits 0, 1 and 2.
    info->ancestors = types_[static_cast<size_t>(parent)]->ancestors;
    info->persistent = info->persistent || types_[static_cast<size_t>(parent)]->persistent;
  }
  info->ancestors.set(static_cast<size_t>(info->id));
  const TypeId id = info->id;
  by_name_.emplace(info->name, id);
  types_.push_back(std::move(info));
  return id;
}

TypeId TypeRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNone : it->second;
}

bool TypeRegistry::isA(TypeId type, TypeId base) const {
  if (!valid(type) || !valid(base)) return false;
  return info(type).ancestors.test(static_cast<size_t>(base));
}

}  // namespace tt
