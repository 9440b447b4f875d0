#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "stash_fixtures.h"
#include "storage/sha256.h"

using ormelin::storage::Sha256;
namespace st = ormelin::test::stash;

// The fast path and the generic one give the standard digest for every length around the
// block and padding boundaries, however the bytes are handed in.
TEST(StashSha256, MatchesTheStandardDigest)
{
    const std::string bytes = st::patternBytes(5000, 77);
    const std::size_t lengths[] = {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 5000};
    const std::size_t pieces[] = {1, 7, 64, 100, 100000};
    for (bool generic : {false, true}) {
        for (auto length : lengths) {
            const std::string input = bytes.substr(0, length);
            const std::string expected = st::sha256Hex(input);
            for (auto piece : pieces) {
                SCOPED_TRACE(testing::Message() << "generic " << generic << " length " << length << " piece " << piece);
                Sha256 hash(generic);
                for (std::size_t at = 0; at < length; at += piece)
                    hash.addData(input.data() + at, std::min(piece, length - at));
                EXPECT_EQ(hash.hexResult(), expected);
            }
        }
    }
    EXPECT_EQ(Sha256().hexResult(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}
