#pragma once

#include <cstdint>

namespace ormelin::test {

// Binary byte units, for file sizes and memory figures alike.
inline constexpr std::int64_t KiB = 1024;
inline constexpr std::int64_t MiB = 1024 * KiB;
inline constexpr std::int64_t GiB = 1024 * MiB;

}  // namespace ormelin::test
