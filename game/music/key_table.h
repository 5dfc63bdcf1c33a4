// What the three instruments' key tables share: one row per key, numbered
// in order, from which the key types are registered.
#pragma once

#include "engine/type_registry.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tt::game {

// Whether row i of `rows` has key number i.
template <class Row, size_t N>
constexpr bool numberedInOrder(const std::array<Row, N>& rows) {
  for (size_t i = 0; i < N; ++i)
    if (rows[i].number != static_cast<int>(i)) return false;
  return true;
}

// The row of `rows` that the type of `e` was registered from; nullptr for
// a type registered without one.
template <class Row, size_t N>
const Row* rowOf(const std::array<Row, N>& rows, const Entity& e) {
  const int v = e.typeInfo().variant;
  return v >= 0 && v < static_cast<int>(N) ? &rows[static_cast<size_t>(v)] : nullptr;
}

// Registers class Key under the name `name` of each row, as a child of the
// type of class Parent, with the row's key number as its variant: the
// instances read their row from that. In table order, so the type ids
// follow the rows.
template <class Key, class Parent, class Row, size_t N>
void addKeyTypes(TypeRegistry& types, const std::array<Row, N>& rows, std::string_view Row::*name) {
  for (const Row& row : rows) types.add<Key, Parent>(row.*name, {.variant = row.number});
}

}  // namespace tt::game
