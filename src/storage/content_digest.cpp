#include "storage/content_digest.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ormelin::storage {

namespace {

std::size_t leadingZeros(const char* data, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word != 0)
            break;
    }
    while (i < length && data[i] == 0)
        ++i;
    return i;
}

std::size_t trailingZeros(const char* data, std::size_t length)
{
    std::size_t i = length;
    for (; i >= 8; i -= 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i - 8, 8);
        if (word != 0)
            break;
    }
    while (i > 0 && data[i - 1] == 0)
        --i;
    return length - i;
}

void putBigEndian(char* out, std::uint64_t value)
{
    for (int b = 0; b < 8; ++b)
        out[b] = char(value >> (56 - 8 * b));
}

}  // namespace

void ContentDigest::addData(const char* data, std::size_t length)
{
    // Pieces no longer than a long run: a zero run inside one piece, between two non-zero
    // bytes, is short and hashed as it stands; only runs at a piece's ends can be long.
    while (length > 0) {
        const auto n = std::min(length, std::size_t(longZeroRun));
        addPiece(data, n);
        data += n;
        length -= n;
    }
}

void ContentDigest::addDataTwo(ContentDigest& first, const char* a, std::size_t aLength, ContentDigest& second,
                               const char* b, std::size_t bLength)
{
    while (aLength > 0 || bLength > 0) {
        const auto aPiece = std::min(aLength, std::size_t(longZeroRun));
        const auto bPiece = std::min(bLength, std::size_t(longZeroRun));
        const auto aPlain = first.takePiece(a, aPiece);
        const auto bPlain = second.takePiece(b, bPiece);
        Sha256::addDataTwo(first.plain_, aPlain.data(), aPlain.size(), second.plain_, bPlain.data(), bPlain.size());
        a += aPiece;
        aLength -= aPiece;
        b += bPiece;
        bLength -= bPiece;
    }
}

void ContentDigest::addPiece(const char* data, std::size_t length)
{
    const auto plain = takePiece(data, length);
    plain_.addData(plain.data(), plain.size());
}

// Takes a piece's leading and trailing zeros as part of zero runs, and returns the bytes in
// between, which the plain hash gets next.
std::string_view ContentDigest::takePiece(const char* data, std::size_t length)
{
    const auto lead = leadingZeros(data, length);
    zeros_ += std::int64_t(lead);
    position_ += std::int64_t(lead);
    if (lead == length)
        return {};
    endZeroRun();
    const auto trail = trailingZeros(data + lead, length - lead);
    position_ += std::int64_t(length - lead);
    zeros_ = std::int64_t(trail);
    return {data + lead, length - lead - trail};
}

void ContentDigest::addZeros(std::int64_t length)
{
    zeros_ += length;
    position_ += length;
}

void ContentDigest::endZeroRun()
{
    if (zeros_ >= longZeroRun) {
        char run[16];
        putBigEndian(run, std::uint64_t(position_ - zeros_));
        putBigEndian(run + 8, std::uint64_t(zeros_));
        runs_.addData(run, sizeof run);
        hasRuns_ = true;
    } else {
        static const std::array<char, 64 * 1024> zeroBlock{};
        for (auto left = zeros_; left > 0;) {
            const auto n = std::min<std::int64_t>(left, std::int64_t(zeroBlock.size()));
            plain_.addData(zeroBlock.data(), std::size_t(n));
            left -= n;
        }
    }
    zeros_ = 0;
}

std::string ContentDigest::hexResult()
{
    endZeroRun();
    if (!hasRuns_)
        return plain_.hexResult();
    // Only a file of exactly these 164 bytes has the same plain digest, and it cannot have
    // the length of one that holds a long run.
    Sha256 outer;
    static constexpr char tag[] = "content with long zero runs\n";
    outer.addData(tag, sizeof tag - 1);
    char length[8];
    putBigEndian(length, std::uint64_t(position_));
    outer.addData(length, sizeof length);
    const auto runs = runs_.hexResult();
    const auto plain = plain_.hexResult();
    outer.addData(runs.data(), runs.size());
    outer.addData(plain.data(), plain.size());
    return outer.hexResult();
}

}  // namespace ormelin::storage
