#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class QCryptographicHash;

namespace ormelin::storage {

// SHA-256 of a stream of bytes. Uses the processor's SHA instructions where it has them
// (several times faster, which is what comparing large files costs), QCryptographicHash
// otherwise; both give the standard digest.
class Sha256 {
public:
    // forceGeneric: use QCryptographicHash even where the instructions exist (for tests).
    explicit Sha256(bool forceGeneric = false);
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void addData(const char* data, std::size_t length);
    // Adds `a` to one hash and `b` to another, hashing both streams at once where the
    // processor's SHA instructions allow: about half again as fast as one after the other.
    static void addDataTwo(Sha256& first, const char* a, std::size_t aLength, Sha256& second, const char* b,
                           std::size_t bLength);
    // The digest as 64 lower-case hexadecimal digits. Ends the hash.
    std::string hexResult();

    static bool hardwareAccelerated();

private:
    void topUp(const unsigned char*& bytes, std::size_t& length);
    void absorb(const unsigned char* bytes, std::size_t length);

    std::unique_ptr<QCryptographicHash> generic_;
    std::array<std::uint32_t, 8> state_{};
    std::array<unsigned char, 64> pending_{};
    std::size_t pendingLength_ = 0;
    std::uint64_t totalLength_ = 0;
};

}  // namespace ormelin::storage
