/*
 * Finds the user's AppImage files, derives an application name from each file name and reads the
 * update information embedded in its ELF ".upd_info" section. elfUpdateInformation parses the ELF
 * header and section table through any ReadAt source, using ElfReader to decode fields in the
 * file's byte order. appImageUpdateInformation supplies a ReadAt backed by pread on one open
 * descriptor, bounded by the file's size. appImageName splits the stem at "-" and "_" and stops at
 * the first part endsTheName rejects.
 */
#include "platform/app_images.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

constexpr std::string_view appImageSuffix = ".appimage";

bool hasAppImageSuffix(std::string_view name)
{
    // The name must be strictly longer than the suffix, so a file named just ".AppImage" does not
    // count; the comparison lowercases only the tail, so ".APPIMAGE" matches.
    return name.size() > appImageSuffix.size() &&
           asciiLowerCase(std::string(name.substr(name.size() - appImageSuffix.size()))) == appImageSuffix;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A part of the name that no longer belongs to the application's name.
bool endsTheName(std::string_view part)
{
    if (part.empty())
        return false;
    // Any part starting with a digit ends the name, so "Tool-2go" also stops at "2go".
    if (isDigit(part.front()))
        return true;  // a version ("1.4.16"), or the "64" of "x86_64"
    if ((part.front() == 'v' || part.front() == 'V') && part.size() > 1 && isDigit(part[1]))
        return true;
    static const std::string_view words[] = {"x86", "x64", "amd64", "i386", "i686", "aarch64", "arm64",
                                             "armhf", "armv7l", "linux", "x86-64"};
    const auto lower = asciiLowerCase(std::string(part));
    for (auto word : words)
        if (lower == word)
            return true;
    return false;
}

// Reads unsigned fields of an ELF file in the file's byte order.
class ElfReader {
public:
    // Only a reference to readAt is kept, so the ReadAt must outlive the reader; within
    // elfUpdateInformation it is the caller's argument.
    ElfReader(const ReadAt& readAt, bool bigEndian) : readAt_(readAt), bigEndian_(bigEndian) {}

    // Sizes above 8 bytes are refused, since a field is built in a 64-bit value. Bytes are folded
    // most significant first: in a little-endian file the bytes 01 02 give 0x0201, in a big-endian
    // one 0x0102.
    std::optional<std::uint64_t> field(std::uint64_t offset, std::size_t size) const
    {
        unsigned char bytes[8];
        if (size > sizeof bytes || !readAt_(offset, size, reinterpret_cast<char*>(bytes)))
            return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = (value << 8) | bytes[bigEndian_ ? i : size - 1 - i];
        return value;
    }

    std::optional<std::string> bytes(std::uint64_t offset, std::size_t size) const
    {
        std::string out(size, '\0');
        // A zero size gives an empty string without calling readAt.
        if (size > 0 && !readAt_(offset, size, out.data()))
            return std::nullopt;
        return out;
    }

private:
    const ReadAt& readAt_;
    bool bigEndian_;
};

// Caps that keep a malformed file from making the loop run long or the reader allocate much: at
// most 4096 sections, a 1 MiB names section and 64 KiB of update information.
constexpr std::size_t maxSections = 4096;
constexpr std::size_t maxNamesBytes = 1 << 20;
constexpr std::size_t maxUpdateInformationBytes = 64 << 10;  // AppImages reserve 1024

}  // namespace

std::optional<std::string> elfUpdateInformation(const ReadAt& readAt)
{
    char ident[16];
    if (!readAt(0, sizeof ident, ident) || std::memcmp(ident, "\x7f" "ELF", 4) != 0)
        return std::nullopt;
    const bool wide = ident[4] == 2;  // ELFCLASS64
    // Only the 32- and 64-bit classes and the little- and big-endian data encodings are accepted;
    // any other value gives nullopt before any offset is read.
    if ((ident[4] != 1 && !wide) || (ident[5] != 1 && ident[5] != 2))
        return std::nullopt;
    const ElfReader elf(readAt, ident[5] == 2);
    // These read the standard ELF header fields: the section table's file offset, the size of one
    // entry, the entry count and the index of the section-names section, at class-dependent
    // offsets.
    const auto sectionTable = elf.field(wide ? 0x28 : 0x20, wide ? 8 : 4);
    const auto entrySize = elf.field(wide ? 0x3a : 0x2e, 2);
    const auto count = elf.field(wide ? 0x3c : 0x30, 2);
    const auto namesIndex = elf.field(wide ? 0x3e : 0x32, 2);
    // The minimum entry size is exactly the span the section lambda reads: a 64-bit size field at
    // 0x20 ends at 0x28, a 32-bit one at 0x14 ends at 0x18.
    if (!sectionTable || !entrySize || !count || !namesIndex || *count == 0 || *count > maxSections ||
        *namesIndex >= *count || *entrySize < (wide ? 0x28u : 0x18u))
        return std::nullopt;
    // A section header: its name's offset in the names section, then (past type, flags and
    // address) its offset and size in the file.
    struct Section {
        std::uint64_t name = 0, offset = 0, size = 0;
    };
    auto section = [&](std::uint64_t index) -> std::optional<Section> {
        const std::uint64_t at = *sectionTable + index * *entrySize;
        const auto name = elf.field(at, 4);
        const auto offset = elf.field(at + (wide ? 0x18 : 0x10), wide ? 8 : 4);
        const auto size = elf.field(at + (wide ? 0x20 : 0x14), wide ? 8 : 4);
        if (!name || !offset || !size)
            return std::nullopt;
        return Section{*name, *offset, *size};
    };
    // Both a missing names section and an oversized one give nullopt before any section name is
    // compared.
    const auto names = section(*namesIndex);
    if (!names || names->size > maxNamesBytes)
        return std::nullopt;
    const auto nameTable = elf.bytes(names->offset, std::size_t(names->size));
    if (!nameTable)
        return std::nullopt;
    static constexpr std::string_view wanted = ".upd_info";
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto candidate = section(i);
        // An unreadable header or a name offset outside the names table skips just that section.
        if (!candidate || candidate->name >= nameTable->size())
            continue;
        const char* name = nameTable->data() + candidate->name;
        // strnlen is bounded by the bytes left in the table, so a name without a terminating NUL
        // still ends at the table's end.
        if (std::string_view(name, strnlen(name, nameTable->size() - candidate->name)) != wanted)
            continue;
        // Only the first section named ".upd_info" is looked at: when it is empty, too large or
        // unreadable, the result is nullopt and no later section is tried.
        if (candidate->size == 0 || candidate->size > maxUpdateInformationBytes)
            return std::nullopt;
        auto content = elf.bytes(candidate->offset, std::size_t(candidate->size));
        if (!content)
            return std::nullopt;
        content->resize(strnlen(content->data(), content->size()));
        const auto text = trimmed(*content);
        return text.empty() ? std::nullopt : std::optional(std::string(text));
    }
    return std::nullopt;
}

std::optional<std::string> appImageUpdateInformation(const std::filesystem::path& file)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO or device; the fstat check below then
    // passes over anything that is not a regular file.
    const int fd = openKeepingAccessTime(AT_FDCWD, file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct ::stat st {};
    std::optional<std::string> found;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const auto fileSize = std::uint64_t(st.st_size);
        found = elfUpdateInformation([&](std::uint64_t offset, std::size_t size, char* out) {
            // Written as a subtraction so offset plus size cannot overflow: a 100-byte file
            // accepts offset 90, size 10 and refuses offset 95, size 10.
            if (offset > fileSize || size > fileSize - offset)
                return false;
            std::size_t done = 0;
            while (done < size) {
                const ssize_t n = ::pread(fd, out + done, size - done, off_t(offset + done));
                if (n < 0 && errno == EINTR)
                    continue;
                // Zero bytes read means the file ended early, for instance because it shrank after
                // fstat, and counts as a failed read.
                if (n <= 0)
                    return false;
                done += std::size_t(n);
            }
            return true;
        });
    }
    ::close(fd);
    return found;
}

std::vector<std::filesystem::path> appImageFiles(const Environment& environment)
{
    std::vector<std::filesystem::path> files;
    // ~/Applications is listed before ~/.local/bin, and hidden entries are skipped.
    for (const auto& folder : {environment.homePath("Applications"), environment.homePath(".local/bin")})
        for (auto& entry : listDirectory(folder, {.skipHidden = true}))
            if (entry.type == FileType::regular && hasAppImageSuffix(entry.name()))
                files.push_back(std::move(entry.path));
    return files;
}

std::string appImageName(std::string_view fileName)
{
    std::string_view stem = fileName;
    if (hasAppImageSuffix(stem))
        stem.remove_suffix(appImageSuffix.size());
    std::size_t end = 0;  // the name is stem[0, end)
    std::size_t start = 0;
    // Walks the separator-delimited parts. The first part always belongs to the name, and each
    // kept part moves end to its last character. For "foo--1.0" the parts are "foo", an empty part
    // and "1.0", so end stops after "foo-", which the trim below turns into "foo".
    while (start <= stem.size()) {
        const auto separator = stem.find_first_of("-_", start);
        const auto part = stem.substr(start, separator == std::string_view::npos ? std::string_view::npos
                                                                                   : separator - start);
        if (start > 0 && endsTheName(part))
            break;
        end = start + part.size();
        if (separator == std::string_view::npos)
            break;
        start = separator + 1;
    }
    const auto name = trimmed(stem.substr(0, end), " -_.");
    // When trimming leaves nothing, as for "-1.0", whose only kept part is empty, the whole stem
    // is returned.
    return std::string(name.empty() ? stem : name);
}

}  // namespace ormelin::platform
