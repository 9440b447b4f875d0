/*
 * Builds count-agreeing noun phrases: nounFor picks the noun, countedNoun puts the decimal count
 * and a space before it, and countedText wraps that as a QString.
 */
#include "platform/counted_text.h"

namespace ormelin::platform {

std::string_view nounFor(std::int64_t count, std::string_view singular, std::string_view plural)
{
    // Only ±1 is singular, so 0 gives "0 items" and -1 gives "-1 item".
    return count == 1 || count == -1 ? singular : plural;
}

std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural)
{
    std::string text = std::to_string(count);
    text += ' ';
    text += nounFor(count, singular, plural);
    return text;
}

QString countedText(std::int64_t count, std::string_view singular, std::string_view plural)
{
    return QString::fromStdString(countedNoun(count, singular, plural));
}

}  // namespace ormelin::platform
