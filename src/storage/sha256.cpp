/*
 * Computes SHA-256 digests, either through QCryptographicHash or, on x86 processors with the SHA
 * extensions, through its own block compression. On the hardware path a Sha256 keeps the
 * eight-word state, up to 63 pending bytes and the total length. addData first lets topUp complete
 * a partly filled block, then absorb compresses the whole blocks that follow and keeps the rest as
 * pending. addDataTwo runs the blocks two hashes can both take through compressBlocksTwo at once.
 * hexResult pads the pending bytes with the length, compresses the last one or two blocks and
 * prints the state.
 */
#include "storage/sha256.h"

#include <QCryptographicHash>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORMELIN_SHA_X86 1
#endif

namespace ormelin::storage {

namespace {

// The state every hardware-path hash starts from; the constructor copies it into state_.
constexpr std::array<std::uint32_t, 8> initialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Added to the message words four at a time, group g taking entries 4g to 4g+3; alignas(16)
// because _mm_load_si128 reads from aligned addresses.
alignas(16) constexpr std::uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

#ifdef ORMELIN_SHA_X86
// The state as the SHA instructions hold it (ABEF, CDGH), and back.
__attribute__((target("sha,sse4.1,ssse3"))) inline void loadState(const std::uint32_t* state, __m128i& abef,
                                                                   __m128i& cdgh)
{
    // Rearranges the words, stored A to H in order, into the two registers the round instructions
    // take; storeState undoes this, so state_ stays in the order hexResult prints.
    const __m128i t = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    cdgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    abef = _mm_alignr_epi8(t, cdgh, 8);
    cdgh = _mm_blend_epi16(cdgh, t, 0xF0);
}

__attribute__((target("sha,sse4.1,ssse3"))) inline void storeState(std::uint32_t* state, __m128i abef, __m128i cdgh)
{
    const __m128i t = _mm_shuffle_epi32(abef, 0x1B);
    cdgh = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(t, cdgh, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(cdgh, t, 8));
}

// Processes whole 64-byte blocks with the SHA extensions: sixteen groups of four rounds,
// the message schedule kept in four registers used in turn.
__attribute__((target("sha,sse4.1,ssse3"))) void compressBlocks(std::uint32_t* state, const unsigned char* data,
                                                                 std::size_t blocks)
{
    // SHA-256 reads message words big-endian; this shuffle reverses the bytes of each 32-bit word
    // loaded from memory.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i state0, state1;  // ABEF, CDGH
    loadState(state, state0, state1);

    // The state lives in registers across all blocks and is stored back only after the last one.
    for (; blocks > 0; --blocks, data += 64) {
        // The state before this block, added back after its 64 rounds, as SHA-256 does for every
        // block.
        const __m128i abefSaved = state0;
        const __m128i cdghSaved = state1;
        __m128i msg[4];
#pragma GCC unroll 16
        // Group g covers rounds 4g to 4g+3, so 16 groups make the 64 rounds; groups 0 to 3 use the
        // block's own words, later ones words derived from earlier groups in the four rotating
        // registers.
        for (int g = 0; g < 16; ++g) {
            if (g < 4)
                msg[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteSwap);
            // Each _mm_sha256rnds2_epu32 does two rounds with the low two words of m; the shuffle
            // below brings the upper two down for the second call.
            __m128i m = _mm_add_epi32(msg[g % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(roundConstants + 4 * g)));
            state1 = _mm_sha256rnds2_epu32(state1, state0, m);
            // Finishes the words of group g+1; only groups 4 to 15 need derived words, so g runs
            // from 3 (for group 4) to 14 (for group 15).
            if (g >= 3 && g <= 14) {
                __m128i& next = msg[(g + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(msg[g % 4], msg[(g + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, msg[g % 4]);
            }
            m = _mm_shuffle_epi32(m, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, m);
            // Starts the words of group g+3: g from 1 to 12 covers groups 4 to 15, each finished
            // by msg2 two groups later.
            if (g >= 1 && g <= 12)
                msg[(g + 3) % 4] = _mm_sha256msg1_epu32(msg[(g + 3) % 4], msg[g % 4]);
        }
        state0 = _mm_add_epi32(state0, abefSaved);
        state1 = _mm_add_epi32(state1, cdghSaved);
    }

    storeState(state, state0, state1);
}

// The same for two independent streams at once: the rounds of one stream wait on the
// latency of the SHA instructions, which the other stream's rounds fill.
__attribute__((target("sha,sse4.1,ssse3"))) void compressBlocksTwo(std::uint32_t* stateA, const unsigned char* a,
                                                                    std::uint32_t* stateB, const unsigned char* b,
                                                                    std::size_t blocks)
{
    // Both streams advance in step, so a and b must each hold at least blocks * 64 bytes.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i abefA, cdghA, abefB, cdghB;
    loadState(stateA, abefA, cdghA);
    loadState(stateB, abefB, cdghB);

    for (; blocks > 0; --blocks, a += 64, b += 64) {
        const __m128i savedAbefA = abefA, savedCdghA = cdghA, savedAbefB = abefB, savedCdghB = cdghB;
        __m128i msgA[4], msgB[4];
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            if (g < 4) {
                msgA[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * g)), byteSwap);
                msgB[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * g)), byteSwap);
            }
            const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(roundConstants + 4 * g));
            __m128i mA = _mm_add_epi32(msgA[g % 4], k);
            __m128i mB = _mm_add_epi32(msgB[g % 4], k);
            cdghA = _mm_sha256rnds2_epu32(cdghA, abefA, mA);
            cdghB = _mm_sha256rnds2_epu32(cdghB, abefB, mB);
            if (g >= 3 && g <= 14) {
                __m128i& nextA = msgA[(g + 1) % 4];
                nextA = _mm_add_epi32(nextA, _mm_alignr_epi8(msgA[g % 4], msgA[(g + 3) % 4], 4));
                nextA = _mm_sha256msg2_epu32(nextA, msgA[g % 4]);
                __m128i& nextB = msgB[(g + 1) % 4];
                nextB = _mm_add_epi32(nextB, _mm_alignr_epi8(msgB[g % 4], msgB[(g + 3) % 4], 4));
                nextB = _mm_sha256msg2_epu32(nextB, msgB[g % 4]);
            }
            mA = _mm_shuffle_epi32(mA, 0x0E);
            mB = _mm_shuffle_epi32(mB, 0x0E);
            abefA = _mm_sha256rnds2_epu32(abefA, cdghA, mA);
            abefB = _mm_sha256rnds2_epu32(abefB, cdghB, mB);
            if (g >= 1 && g <= 12) {
                msgA[(g + 3) % 4] = _mm_sha256msg1_epu32(msgA[(g + 3) % 4], msgA[g % 4]);
                msgB[(g + 3) % 4] = _mm_sha256msg1_epu32(msgB[(g + 3) % 4], msgB[g % 4]);
            }
        }
        abefA = _mm_add_epi32(abefA, savedAbefA);
        cdghA = _mm_add_epi32(cdghA, savedCdghA);
        abefB = _mm_add_epi32(abefB, savedAbefB);
        cdghB = _mm_add_epi32(cdghB, savedCdghB);
    }
    storeState(stateA, abefA, cdghA);
    storeState(stateB, abefB, cdghB);
}
#endif

}  // namespace

bool Sha256::hardwareAccelerated()
{
#ifdef ORMELIN_SHA_X86
    // Computed once and cached; the static local is initialised once even when several threads
    // call this.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("ssse3");
    }();
    return has;
#else
    return false;
#endif
}

Sha256::Sha256(bool forceGeneric)
{
    // A null generic_ selects the hardware path in every other method.
    if (forceGeneric || !hardwareAccelerated())
        generic_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    state_ = initialState;
}

Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::addData(const char* data, std::size_t length)
{
    // On the generic path QCryptographicHash keeps all the bookkeeping; totalLength_ and pending_
    // stay unused.
    if (generic_) {
        generic_->addData(QByteArrayView(data, qsizetype(length)));
        return;
    }
    auto bytes = reinterpret_cast<const unsigned char*>(data);
    // Counted before topUp and absorb consume length. Example: 10 bytes pending, 100 added: topUp
    // takes 54 and compresses that block, absorb keeps the last 46.
    totalLength_ += length;
    topUp(bytes, length);
    absorb(bytes, length);
}

void Sha256::addDataTwo(Sha256& first, const char* a, std::size_t aLength, Sha256& second, const char* b,
                        std::size_t bLength)
{
    // Off x86 every constructed hash has generic_, so there this branch is always taken.
    if (first.generic_ || second.generic_) {
        first.addData(a, aLength);
        second.addData(b, bLength);
        return;
    }
#ifdef ORMELIN_SHA_X86
    auto aBytes = reinterpret_cast<const unsigned char*>(a);
    auto bBytes = reinterpret_cast<const unsigned char*>(b);
    first.totalLength_ += aLength;
    second.totalLength_ += bLength;
    first.topUp(aBytes, aLength);
    second.topUp(bBytes, bLength);
    // Both are now at a block boundary, or one of them has nothing left.
    const std::size_t blocks = std::min(aLength, bLength) / 64;
    if (blocks > 0) {
        compressBlocksTwo(first.state_.data(), aBytes, second.state_.data(), bBytes, blocks);
        aBytes += blocks * 64;
        bBytes += blocks * 64;
        aLength -= blocks * 64;
        bLength -= blocks * 64;
    }
    first.absorb(aBytes, aLength);
    second.absorb(bBytes, bLength);
#endif
}

// Adds bytes to a partly filled block; once it is full, compresses it.
void Sha256::topUp(const unsigned char*& bytes, std::size_t& length)
{
#ifdef ORMELIN_SHA_X86
    // Fills at most the 64 - pendingLength_ bytes the block lacks.
    if (pendingLength_ == 0 || length == 0)
        return;
    const std::size_t take = std::min(length, pending_.size() - pendingLength_);
    std::memcpy(pending_.data() + pendingLength_, bytes, take);
    pendingLength_ += take;
    bytes += take;
    length -= take;
    // A full block is compressed and emptied, leaving the caller at a block boundary as absorb
    // requires.
    if (pendingLength_ == pending_.size()) {
        compressBlocks(state_.data(), pending_.data(), 1);
        pendingLength_ = 0;
    }
#else
    (void)bytes;
    (void)length;
#endif
}

// Compresses the whole blocks of bytes that follow a block boundary and keeps the rest.
void Sha256::absorb(const unsigned char* bytes, std::size_t length)
{
#ifdef ORMELIN_SHA_X86
    // absorb writes pending_ from its start, so pendingLength_ must be 0 unless length is 0; this
    // return keeps a partly filled block when topUp used up all the input.
    if (length == 0)
        return;
    // Example: 150 bytes compress 2 blocks (128 bytes) and leave 22 pending.
    if (length >= 64) {
        compressBlocks(state_.data(), bytes, length / 64);
        bytes += length / 64 * 64;
        length %= 64;
    }
    std::memcpy(pending_.data(), bytes, length);
    pendingLength_ = length;
#else
    (void)bytes;
    (void)length;
#endif
}

std::string Sha256::hexResult()
{
    // QByteArray::toHex gives lower-case digits, matching the hardware path.
    if (generic_)
        return generic_->result().toHex().toStdString();
#ifdef ORMELIN_SHA_X86
    // Padding: the pending bytes, one 0x80 byte, zeros, and the length in bits as a big-endian
    // 64-bit number ending the last block.
    const std::uint64_t bits = totalLength_ * 8;
    unsigned char tail[128] = {};
    std::memcpy(tail, pending_.data(), pendingLength_);
    tail[pendingLength_] = 0x80;
    // Example: 55 pending bytes plus 9 fit in 64, one block; 56 give 65, so two blocks.
    const std::size_t tailLength = pendingLength_ + 1 + 8 <= 64 ? 64 : 128;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    compressBlocks(state_.data(), tail, tailLength / 64);
    pendingLength_ = 0;
#endif
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // Each word prints as eight digits, highest nibble first, giving 64 in all.
    for (std::uint32_t word : state_) {
        for (int shift = 28; shift >= 0; shift -= 4)
            hex.push_back(digits[(word >> shift) & 0xf]);
    }
    return hex;
}

}  // namespace ormelin::storage
