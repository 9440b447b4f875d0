#include "storage/content_partition.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "storage/listed_file.h"
#include "storage/content_digest.h"

namespace ormelin::storage {

namespace {

struct Member {
    std::size_t set;    // which of the sets compared together
    std::size_t index;  // in its set
    ListedFile file;
    char* buffer = nullptr;  // chunk-sized window into the shared read buffer
    bool read = false;       // the last readRuns() gave it every byte asked for
};

// Members of one set known to be equal up to the current offset. While `hashIntact`, `hash`
// holds the digest state of exactly those bytes.
struct EqualRun {
    std::vector<Member*> members;
    std::int64_t length = 0;
    std::unique_ptr<ContentDigest> hash;
    bool hashIntact = false;
    bool endsFirst = false;  // its files' last bytes are compared before the rest
};

// Reads into each member's buffer the bytes `where(run)` gives for its run (an offset and a
// count; a negative count: none), the reads of every run in one system call where the ring
// allows. A hole is not read: its zeros are written. `read` tells which members have them all.
template <typename Where>
void readRuns(std::span<EqualRun> runs, Where where, platform::StatBatch& ring)
{
    std::vector<platform::StatBatch::Read> reads;
    std::vector<Member*> readers;
    for (auto& run : runs) {
        const auto [offset, count] = where(run);
        if (count < 0)
            continue;
        for (auto* m : run.members) {
            m->read = true;
            if (m->file.dataFrom(offset) >= offset + count) {
                std::memset(m->buffer, 0, std::size_t(count));  // a hole here, data further on
                continue;
            }
            reads.push_back({.fd = m->file.descriptor(), .offset = offset, .count = count, .buffer = m->buffer});
            readers.push_back(m);
        }
    }
    ring.readEach(reads);
    for (std::size_t k = 0; k < reads.size(); ++k)
        readers[k]->read = reads[k].result == reads[k].count;  // else shrank or failed
}

// Splits the members read by their first `count` bytes, in the order of their first members.
// A member not read whole is left out.
std::vector<std::vector<Member*>> partByBytes(const std::vector<Member*>& members, std::int64_t count)
{
    std::vector<std::vector<Member*>> parts;
    for (auto* m : members) {
        if (!m->read)
            continue;
        auto same = std::find_if(parts.begin(), parts.end(), [&](const std::vector<Member*>& part) {
            return std::memcmp(part.front()->buffer, m->buffer, std::size_t(count)) == 0;
        });
        if (same == parts.end())
            parts.push_back({m});
        else
            same->push_back(m);
    }
    return parts;
}

bool byFirstMember(const ContentGroup& a, const ContentGroup& b)
{
    return a.members.front() < b.members.front();
}

// A quick 64-bit mix of some bytes, eight at a time. Not a digest: equal fingerprints only
// mean the files are worth comparing.
std::uint64_t fingerprint(const char* data, std::size_t size, std::uint64_t seed)
{
    std::uint64_t h = seed * 0x9e3779b97f4a7c15ull + size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    for (; i < size; ++i)
        h = (h ^ std::uint8_t(data[i])) * 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 32);
}

// Only regular files with bytes in them are opened at all; through a ring, as ListedFile opens
// them.
bool worthOpening(const ContentCandidate& candidate)
{
    return candidate.info.isRegular() && candidate.info.logicalSize > 0;
}

platform::StatBatch::Open ringOpen(const ContentCandidate& candidate)
{
    return {.dirFd = AT_FDCWD, .relative = candidate.path.c_str(), .resolve = 0,
            .flags = std::uint64_t(ListedFile::openFlags(candidate.info.owner))};
}

// Where a sample of a file of `length` bytes reads: its first `head` bytes, and from
// tailStart to its end.
struct SampleSpan {
    std::int64_t head;
    std::int64_t tailStart;
    std::int64_t tail;
};

SampleSpan sampleSpan(std::int64_t sampleBytes, std::int64_t length)
{
    const std::int64_t head = std::min(sampleBytes, length);
    const std::int64_t tailStart = std::max(head, length - sampleBytes);
    return {head, tailStart, length - tailStart};
}

}  // namespace

ContentPartition::ReadBuffer::~ReadBuffer()
{
    if (data_)
        ::munmap(data_, size_);
}

ContentPartition::ReadBuffer::ReadBuffer(ReadBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

ContentPartition::ReadBuffer& ContentPartition::ReadBuffer::operator=(ReadBuffer&& other) noexcept
{
    if (this != &other) {
        if (data_)
            ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

char* ContentPartition::ReadBuffer::reserve(std::size_t bytes)
{
    if (data_ && size_ >= bytes)
        return data_;
    const std::size_t page = 4096;
    const std::size_t size = (std::max({bytes, 2 * size_, page}) + page - 1) / page * page;
    if (data_)
        ::munmap(data_, size_);
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(mapped);
    size_ = size;
    return data_;
}

std::optional<std::uint64_t> ContentPartition::sample(const ContentCandidate& candidate) const
{
    auto file = ListedFile::open(candidate.path, candidate.info);
    if (!file || file->length() <= 0)
        return std::nullopt;
    const std::int64_t length = file->length();
    const auto [head, tailStart, tail] = sampleSpan(sampleBytes, length);
    std::string bytes(std::size_t(head + tail), '\0');
    if (file->readAt(0, bytes.data(), head) != head)
        return std::nullopt;
    if (tail > 0 && file->readAt(tailStart, bytes.data() + head, tail) != tail)
        return std::nullopt;
    return fingerprint(bytes.data(), bytes.size(), std::uint64_t(length));
}

ContentPartition::BatchSampler::BatchSampler(const ContentPartition& partition, bool useRing)
    : partition_(partition), ring_(useRing)
{
}

ContentPartition::BatchSampler::~BatchSampler()
{
    ring_.openAndClose(toClose_, {});
}

void ContentPartition::BatchSampler::sample(std::span<const ContentCandidate* const> files,
                                            std::span<std::optional<std::uint64_t>> samples)
{
    opens_.clear();
    openFile_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        samples[i] = std::nullopt;
        const auto& file = *files[i];
        if (!worthOpening(file))
            continue;  // empty files have no sample
        opens_.push_back(ringOpen(file));
        openFile_.push_back(i);
    }
    ring_.openAndClose(toClose_, opens_);  // the last batch's files closed meanwhile
    toClose_.clear();

    const auto stride = std::size_t(2 * std::max<std::int64_t>(partition_.sampleBytes, 0));
    bytes_.resize(stride * files.size());
    reads_.clear();
    readFile_.clear();
    for (std::size_t k = 0; k < opens_.size(); ++k) {
        const auto i = openFile_[k];
        const auto& file = *files[i];
        const int fd = opens_[k].result;
        if (fd < 0) {
            // Not tried (no ring), or the ring's open failed (the access time may not be kept,
            // or an error): the plain way, whose answer is then the error's.
            samples[i] = partition_.sample(file);
            continue;
        }
        toClose_.push_back(fd);
        struct ::stat now;
        if (::fstat(fd, &now) != 0 || !ListedFile::shows(now, file.info))
            continue;  // checked before anything is read: a pipe put in its place is never read
        const auto span = sampleSpan(partition_.sampleBytes, file.info.logicalSize);
        char* bytes = bytes_.data() + i * stride;
        reads_.push_back({.fd = fd, .offset = 0, .count = span.head, .buffer = bytes});
        reads_.push_back({.fd = fd, .offset = span.tailStart, .count = span.tail, .buffer = bytes + span.head});
        readFile_.push_back(i);
    }
    ring_.readEach(reads_);
    for (std::size_t k = 0; k < readFile_.size(); ++k) {
        const auto& head = reads_[2 * k];
        const auto& tail = reads_[2 * k + 1];
        if (head.result != head.count || tail.result != tail.count)
            continue;  // shrank, or a read error
        const auto length = files[readFile_[k]]->info.logicalSize;
        samples[readFile_[k]] = fingerprint(head.buffer, std::size_t(head.count + tail.count), std::uint64_t(length));
    }
}

std::optional<std::string> ContentPartition::digest(const ContentCandidate& candidate, std::stop_token stop,
                                                    Buffers* buffers) const
{
    Buffers own;
    auto file = ListedFile::open(candidate.path, candidate.info);
    if (!file || file->length() <= 0)
        return std::nullopt;
    file->adviseSequential();
    ContentDigest hash;
    const std::int64_t bufferSize = std::max<std::int64_t>(chunkBytes, 4096);
    char* buffer = (buffers ? *buffers : own).whole.reserve(std::size_t(bufferSize));
    const std::int64_t length = file->length();
    std::int64_t offset = 0;
    while (offset < length) {
        if (stop.stop_requested())
            return std::nullopt;
        if (const auto data = file->dataFrom(offset); data > offset) {
            hash.addZeros(data - offset);  // a hole: zeros, not read
            offset = data;
            continue;
        }
        auto n = file->readAt(offset, buffer, std::min(bufferSize, length - offset));
        if (n <= 0)
            return std::nullopt;  // a read error, or the file shrank
        hash.addData(buffer, std::size_t(n));
        offset += n;
    }
    if (!file->unchanged())
        return std::nullopt;
    return hash.hexResult();
}

std::vector<ContentGroup> ContentPartition::groups(const CandidateSet& files, std::stop_token stop,
                                                   Buffers* buffers) const
{
    if (files.size() < 2)
        return {};
    Buffers own;
    auto& use = buffers ? *buffers : own;
    if (files.size() > maxOpenFiles)
        return groupsByDigest(files, stop, use);
    return std::move(groupsSideBySide({&files}, {true}, stop, use).front());
}

std::vector<ContentGroup> ContentPartition::groups(const std::vector<ContentCandidate>& files, std::stop_token stop,
                                                   Buffers* buffers) const
{
    CandidateSet set;
    for (const auto& file : files)
        set.push_back(&file);
    return groups(set, std::move(stop), buffers);
}

std::vector<std::vector<ContentGroup>> ContentPartition::groupsOfEach(const std::vector<CandidateSet>& sets,
                                                                    std::stop_token stop, Buffers* buffers,
                                                                    const std::vector<bool>& sampled) const
{
    Buffers own;
    auto& use = buffers ? *buffers : own;
    std::vector<std::vector<ContentGroup>> result(sets.size());
    std::vector<std::size_t> together;
    std::vector<const CandidateSet*> sideBySide;
    std::vector<bool> endsFirst;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        if (sets[s].size() > maxOpenFiles) {
            result[s] = groupsByDigest(sets[s], stop, use);
        } else if (sets[s].size() >= 2) {
            together.push_back(s);
            sideBySide.push_back(&sets[s]);
            endsFirst.push_back(s >= sampled.size() || !sampled[s]);
        }
    }
    if (!sideBySide.empty()) {
        auto found = groupsSideBySide(sideBySide, endsFirst, stop, use);
        for (std::size_t k = 0; k < together.size(); ++k)
            result[together[k]] = std::move(found[k]);
    }
    if (stop.stop_requested())
        return std::vector<std::vector<ContentGroup>>(sets.size());
    return result;
}

std::vector<ContentGroup> ContentPartition::groupsByDigest(const CandidateSet& files, std::stop_token stop,
                                                           Buffers& buffers) const
{
    std::map<std::string, std::vector<std::size_t>> byDigest;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (stop.stop_requested())
            return {};
        if (auto d = digest(*files[i], stop, &buffers))
            byDigest[*d].push_back(i);
    }
    std::vector<ContentGroup> result;
    for (auto& [key, members] : byDigest) {
        if (members.size() >= 2)
            result.push_back({std::move(members), key});
    }
    std::sort(result.begin(), result.end(), byFirstMember);
    return result;
}

// Reads all files of all sets in step, a chunk at a time, and splits each set wherever its
// files' bytes differ (the sets marked endsFirst first by the last bytes of their files).
// Every file is read once; the digest of a group is taken from the bytes already read (two
// groups' bytes hashed at once), except for a group split off from a larger one, whose first
// member is hashed again. A file is checked against its listing once it has been read (the
// groups hold only files found unchanged then), not when it is opened.
std::vector<std::vector<ContentGroup>> ContentPartition::groupsSideBySide(const std::vector<const CandidateSet*>& sets,
                                                                        const std::vector<bool>& endsFirst,
                                                                        std::stop_token stop, Buffers& buffers) const
{
    std::vector<std::vector<ContentGroup>> result(sets.size());
    if (!buffers.ring)
        buffers.ring = std::make_unique<platform::StatBatch>();
    auto& ring = *buffers.ring;
    // Every file opened at once, in one system call where the ring allows.
    std::vector<platform::StatBatch::Open> opens;
    for (const auto* set : sets) {
        for (const auto* candidate : *set) {
            if (worthOpening(*candidate))
                opens.push_back(ringOpen(*candidate));
        }
    }
    ring.openAndClose({}, opens);
    std::size_t nextOpen = 0;
    std::vector<std::unique_ptr<Member>> members;
    std::vector<EqualRun> runs;
    std::int64_t longest = 0;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        EqualRun run;
        run.length = -1;
        for (std::size_t i = 0; i < sets[s]->size(); ++i) {
            const auto& candidate = *(*sets[s])[i];
            if (!worthOpening(candidate))
                continue;
            const int fd = opens[nextOpen++].result;
            // Where the ring did not open it (none here, the access time may not be kept, or
            // an error), the plain way, whose failure is then open's own.
            auto file = fd >= 0 ? std::optional(ListedFile::adopt(fd, candidate.info))
                                : ListedFile::openUnchecked(candidate.path, candidate.info);
            if (!file)
                continue;
            if (run.length >= 0 && file->length() != run.length)
                continue;  // callers pass sets of one length; a different one cannot match
            run.length = file->length();
            // A longer read-ahead pays where a file takes several reads from the disk; for a
            // shorter one (or one in the page cache) the hint is a system call for nothing.
            if (run.length > 4 * chunkBytes)
                file->adviseSequential();
            members.push_back(std::make_unique<Member>(Member{s, i, std::move(*file)}));
            run.members.push_back(members.back().get());
        }
        if (run.members.size() < 2)
            continue;
        run.hash = std::make_unique<ContentDigest>();
        run.hashIntact = true;
        run.endsFirst = endsFirst[s];
        longest = std::max(longest, run.length);
        runs.push_back(std::move(run));
    }

    const std::int64_t chunk = std::max<std::int64_t>(chunkBytes, 4096);
    const std::int64_t tail = std::max<std::int64_t>(sampleBytes, 1);
    const auto window = std::size_t(std::min(std::max(chunk, tail), longest));
    char* const buffer = buffers.sideBySide.reserve(window * members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i]->buffer = buffer + i * window;

    // The last bytes first: files of one length often differ only near their end. No byte is
    // hashed yet, so every part keeps a whole hash.
    readRuns(runs, [&](const EqualRun& run) {
        const std::int64_t n = run.endsFirst ? std::min(tail, run.length) : -1;
        return std::pair{run.length - n, n};
    }, ring);
    std::vector<EqualRun> split;
    for (auto& run : runs) {
        if (!run.endsFirst) {
            split.push_back(std::move(run));
            continue;
        }
        for (auto& part : partByBytes(run.members, std::min(tail, run.length))) {
            if (part.size() < 2)
                continue;
            EqualRun kept;
            kept.members = std::move(part);
            kept.length = run.length;
            kept.hash = std::make_unique<ContentDigest>();
            kept.hashIntact = true;
            split.push_back(std::move(kept));
        }
    }
    runs = std::move(split);

    std::vector<EqualRun> done;  // compared to their end
    struct Hashing {
        ContentDigest* hash;
        const char* bytes;
        std::int64_t length;
    };
    std::vector<Hashing> hashing;
    for (std::int64_t offset = 0;;) {
        if (stop.stop_requested())
            return std::vector<std::vector<ContentGroup>>(sets.size());
        const auto ended = std::stable_partition(runs.begin(), runs.end(),
                                                 [&](const EqualRun& run) { return run.length > offset; });
        std::move(ended, runs.end(), std::back_inserter(done));
        runs.erase(ended, runs.end());
        if (runs.empty())
            break;
        // Where every file still compared has a hole, all hold zeros: nothing to read.
        std::int64_t data = longest;
        for (auto& run : runs) {
            for (auto* m : run.members)
                data = std::min(data, m->file.dataFrom(offset));
        }
        if (data > offset) {
            for (auto& run : runs) {
                if (run.hashIntact)
                    run.hash->addZeros(data - offset);
            }
            offset = data;
            continue;
        }
        std::vector<EqualRun> next;
        hashing.clear();
        readRuns(runs, [&](const EqualRun& run) { return std::pair{offset, std::min(chunk, run.length - offset)}; },
                 ring);
        for (auto& run : runs) {
            const std::int64_t n = std::min(chunk, run.length - offset);
            auto parts = partByBytes(run.members, n);
            for (std::size_t p = 0; p < parts.size(); ++p) {
                if (parts[p].size() < 2)
                    continue;
                EqualRun kept;
                kept.members = std::move(parts[p]);
                kept.length = run.length;
                if (p == 0 && run.hashIntact) {
                    kept.hash = std::move(run.hash);
                    kept.hashIntact = true;
                    hashing.push_back({kept.hash.get(), kept.members.front()->buffer, n});
                }
                next.push_back(std::move(kept));
            }
        }
        for (std::size_t h = 0; h < hashing.size(); h += 2) {
            const auto& a = hashing[h];
            if (h + 1 == hashing.size()) {
                a.hash->addData(a.bytes, std::size_t(a.length));
                break;
            }
            const auto& b = hashing[h + 1];
            ContentDigest::addDataTwo(*a.hash, a.bytes, std::size_t(a.length), *b.hash, b.bytes, std::size_t(b.length));
        }
        runs = std::move(next);
        offset += chunk;
    }

    for (auto& run : done) {
        std::vector<Member*> still;
        for (auto* m : run.members) {
            if (m->file.unchanged())  // same length and times: nothing was written meanwhile
                still.push_back(m);
        }
        if (still.size() < 2)
            continue;
        const auto& set = *sets[still.front()->set];
        std::string key;
        if (run.hashIntact) {  // the hashed bytes are the ones every remaining member holds
            key = run.hash->hexResult();
        } else {
            for (auto* m : still) {
                if (auto d = digest(*set[m->index], stop, &buffers)) {
                    key = std::move(*d);
                    break;
                }
            }
            if (key.empty())
                continue;
        }
        ContentGroup group;
        group.key = std::move(key);
        for (auto* m : still)
            group.members.push_back(m->index);
        result[still.front()->set].push_back(std::move(group));
    }
    std::vector<int> toClose;  // closed together, in one system call where the ring allows
    for (auto& m : members)
        toClose.push_back(m->file.release());
    ring.openAndClose(toClose, {});
    for (auto& groups : result)
        std::sort(groups.begin(), groups.end(), byFirstMember);
    return result;
}

}  // namespace ormelin::storage
