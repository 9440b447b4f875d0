#include "cleanup/engine/clean_report.h"

#include "platform/counted_text.h"

namespace ormelin::cleanup {

std::string notMovedText(std::size_t count)
{
    return platform::countedNoun(std::int64_t(count), "item", "items") + " could not be moved";
}

}  // namespace ormelin::cleanup
