#pragma once

namespace ormelin::cleanup {

// The checkbox value of one review node, derived from the leaves under it.
enum class SelectionState { unchecked, partial, checked };

}  // namespace ormelin::cleanup
