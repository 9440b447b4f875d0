/*
 * Hashes an orphaned leftover through RecordHash from every field except its listing, in
 * declaration order.
 */
#include "apps/orphan_leftover.h"

#include "apps/record_hash.h"

namespace ormelin::apps {

std::size_t hashValue(const OrphanLeftover& leftover)
{
    return RecordHash()
        .add(leftover.id)
        .add(leftover.url)
        .add(leftover.inferredBundleID)
        .add(leftover.sizeBytes)
        .add(leftover.category)
        .value();
}

}  // namespace ormelin::apps
