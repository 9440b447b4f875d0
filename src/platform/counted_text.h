#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

// How a count reads in the program's texts, for screens and engines alike: the noun agrees
// with the count ("1 item", "0 items", "2 copies").
namespace ormelin::platform {

// `singular` for a count of 1 or -1, `plural` for any other count, 0 included.
std::string_view nounFor(std::int64_t count, std::string_view singular, std::string_view plural);
// The count in plain decimal digits, a space and the noun that agrees with it: "1 copy".
std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural);
// The same as a QString; the nouns are UTF-8.
QString countedText(std::int64_t count, std::string_view singular, std::string_view plural);

}  // namespace ormelin::platform
