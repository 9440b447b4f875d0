#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/stat_batch.h"

namespace ormelin::storage {

// A file as a listing saw it.
struct ContentCandidate {
    std::string path;  // its bytes
    platform::FileInfo info;
};

// Files to compare, by reference: the candidates themselves stay where the caller keeps them.
using CandidateSet = std::vector<const ContentCandidate*>;

// Files found to hold the same bytes: indices into the candidates given, in ascending
// order, and the digest of their content (ContentDigest: the SHA-256 unless the content holds
// long runs of zeros) as 64 lower-case hexadecimal digits.
struct ContentGroup {
    std::vector<std::size_t> members;
    std::string key;
};

// Tells files apart by content. A file that cannot be opened, cannot be read to its end,
// is empty, or changes (length, modification or change time, identity) while it is read is
// left out. The holes of sparse files are not read: they compare as the zeros they hold.
class ContentPartition {
public:
    std::int64_t sampleBytes = 4096;        // read at the start and at the end of a file
    std::int64_t chunkBytes = 256 * 1024;   // compared at a time
    std::size_t maxOpenFiles = 32;          // files of one length compared side by side

    // Memory to read file contents into, kept from call to call. It is mapped with its pages
    // in place at once: on a virtual machine, taking a page fault for each page of a large
    // buffer costs more than reading the file into it.
    class ReadBuffer {
    public:
        ReadBuffer() = default;
        ~ReadBuffer();
        ReadBuffer(ReadBuffer&& other) noexcept;
        ReadBuffer& operator=(ReadBuffer&& other) noexcept;
        // At least `bytes` bytes whose contents are undefined (those of an earlier call are
        // not kept when it grows); never null.
        char* reserve(std::size_t bytes);

    private:
        char* data_ = nullptr;
        std::size_t size_ = 0;
    };

    // What one thread can keep from call to call: read buffers (so large buffers are not
    // mapped and unmapped for every group), and the ring through which the files compared
    // side by side are opened, read and closed, several in one system call (made when first
    // needed).
    struct Buffers {
        ReadBuffer sideBySide;
        ReadBuffer whole;
        std::unique_ptr<platform::StatBatch> ring;
    };

    // A quick fingerprint of a file's first and last bytes and its length: files whose
    // fingerprints differ cannot be equal. None when the file cannot be read or is empty.
    std::optional<std::uint64_t> sample(const ContentCandidate& file) const;

    // sample() of many files, a batch at a time: each batch's files are opened in one system
    // call and read in another where the system has io_uring (on a virtual machine entering
    // the kernel costs more than reading a file's ends from the page cache), and closed with
    // the next batch. Each file is checked against its listing once open, as sample() checks
    // it. One per thread.
    class BatchSampler {
    public:
        explicit BatchSampler(const ContentPartition& partition, bool useRing = true);
        ~BatchSampler();  // closes the last batch's files
        BatchSampler(const BatchSampler&) = delete;
        BatchSampler& operator=(const BatchSampler&) = delete;

        // samples[i] becomes the sample of *files[i].
        void sample(std::span<const ContentCandidate* const> files, std::span<std::optional<std::uint64_t>> samples);

    private:
        const ContentPartition& partition_;
        platform::StatBatch ring_;
        std::vector<int> toClose_;
        std::vector<platform::StatBatch::Open> opens_;
        std::vector<std::size_t> openFile_;  // files[] index of each open
        std::vector<platform::StatBatch::Read> reads_;
        std::vector<std::size_t> readFile_;  // files[] index of each two reads
        std::vector<char> bytes_;
    };

    // Splits files of one length into groups of two or more with identical content,
    // comparing them byte for byte, their ends first (or, for more files than maxOpenFiles,
    // by the digest of each). Groups are ordered by their first member. Empty when stopped.
    std::vector<ContentGroup> groups(const CandidateSet& files, std::stop_token stop = {},
                                     Buffers* buffers = nullptr) const;
    std::vector<ContentGroup> groups(const std::vector<ContentCandidate>& files, std::stop_token stop = {},
                                     Buffers* buffers = nullptr) const;

    // groups() of each of several sets, in one call: the sets of up to maxOpenFiles files are
    // compared side by side together, so two of them can be hashed at once (about a third
    // less time than one after the other). All empty when stopped.
    // Side by side, the last sampleBytes of each file are compared before the rest, so files
    // that differ only near their end are not read whole; `sampled` (one flag per set, or
    // empty for none) marks the sets whose files were sampled already and need not be.
    std::vector<std::vector<ContentGroup>> groupsOfEach(const std::vector<CandidateSet>& sets,
                                                        std::stop_token stop = {}, Buffers* buffers = nullptr,
                                                        const std::vector<bool>& sampled = {}) const;

    // The digest of a file's whole content, read to its end; none when it cannot be read or
    // changes while it is read.
    std::optional<std::string> digest(const ContentCandidate& file, std::stop_token stop = {},
                                      Buffers* buffers = nullptr) const;

private:
    std::vector<std::vector<ContentGroup>> groupsSideBySide(const std::vector<const CandidateSet*>& sets,
                                                            const std::vector<bool>& endsFirst, std::stop_token stop,
                                                            Buffers& buffers) const;
    std::vector<ContentGroup> groupsByDigest(const CandidateSet& files, std::stop_token stop, Buffers& buffers) const;
};

}  // namespace ormelin::storage
