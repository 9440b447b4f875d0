#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "stash_fixtures.h"
#include "storage/sha256.h"

namespace ormelin::storage {
namespace {

// The fast path and the generic one give the standard digest for every length around the
// block and padding boundaries, however the bytes are handed in.
TEST(StashSha256, MatchesTheStandardDigest)
{
    const std::string bytes = test::patternBytes(5000, 77);
    const std::size_t lengths[] = {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 5000};
    const std::size_t pieces[] = {1, 7, 64, 100, 100000};
    for (bool generic : {false, true}) {
        for (auto length : lengths) {
            const std::string input = bytes.substr(0, length);
            const std::string expected = test::sha256Hex(input);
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

// Two streams hashed at once give each stream's own digest, whatever their lengths and
// however far each is into its current block.
TEST(StashSha256, TwoStreamsAtOnce)
{
    const std::string a = test::patternBytes(5000, 78);
    const std::string b = test::patternBytes(5000, 79);
    const std::size_t aLengths[] = {0, 1, 63, 64, 65, 200, 1000, 4999};
    const std::size_t bLengths[] = {0, 64, 130, 3000};
    const std::size_t pieces[] = {1, 64, 100, 100000};
    for (bool generic : {false, true}) {
        for (auto aLength : aLengths) {
            for (auto bLength : bLengths) {
                for (auto piece : pieces) {
                    SCOPED_TRACE(testing::Message() << "generic " << generic << " lengths " << aLength << ", "
                                                    << bLength << " piece " << piece);
                    // b comes in slightly larger pieces, so the two drift apart in their blocks
                    Sha256 aHash(generic), bHash(generic);
                    for (std::size_t aAt = 0, bAt = 0; aAt < aLength || bAt < bLength;) {
                        const auto aTake = std::min(piece, aLength - aAt);
                        const auto bTake = std::min(piece + 3, bLength - bAt);
                        Sha256::addDataTwo(aHash, a.data() + aAt, aTake, bHash, b.data() + bAt, bTake);
                        aAt += aTake;
                        bAt += bTake;
                    }
                    EXPECT_EQ(aHash.hexResult(), test::sha256Hex(a.substr(0, aLength)));
                    EXPECT_EQ(bHash.hexResult(), test::sha256Hex(b.substr(0, bLength)));
                }
            }
        }
    }
}

}  // namespace
}  // namespace ormelin::storage
