#pragma once

#include <array>
#include <cstddef>

namespace ormelin::platform {

// Checks, at compile time, a table that holds one row per value of an enum, in the enum's
// order, each row naming its value in `key`: row i names value i, and the value after the
// last row is none of the enum's. `isValue` says which numbers are values of the enum; it is
// a switch over every value, and the project compiles with -Wswitch as an error, so adding a
// value to the enum without adding it there does not compile, and adding it there without a
// row in a table fails the table's assertion:
//
//   static_assert(oneRowPerValue(categoryRows, &CategoryRow::category, isCleanupCategory));
template <class Enum, class Row, std::size_t size>
constexpr bool oneRowPerValue(const std::array<Row, size>& rows, Enum Row::*key, bool (*isValue)(Enum))
{
    for (std::size_t i = 0; i < size; ++i)
        if (rows[i].*key != Enum(i))
            return false;
    return !isValue(Enum(size));
}

// Whether every row of a table holds to a rule, for a compile-time check of the table.
template <class Row, std::size_t size, class Rule>
constexpr bool everyRow(const std::array<Row, size>& rows, Rule rule)
{
    for (const auto& row : rows)
        if (!rule(row))
            return false;
    return true;
}

// The values a table names, in its order: with oneRowPerValue, every value of the enum.
template <class Enum, class Row, std::size_t size>
constexpr std::array<Enum, size> valuesOf(const std::array<Row, size>& rows, Enum Row::*key)
{
    std::array<Enum, size> values{};
    for (std::size_t i = 0; i < size; ++i)
        values[i] = rows[i].*key;
    return values;
}

}  // namespace ormelin::platform
