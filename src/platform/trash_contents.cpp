// Measuring a Trash folder entry by entry, so that emptying it later removes exactly what
// was measured.
#include "platform/trash.h"

#include "platform/trash_info_file.h"
#include "platform/trash_walk.h"

#include <fcntl.h>

#include <functional>
#include <set>
#include <string_view>

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

TrashEntry entryFrom(TrashEntry::Place place, const std::string& name, const trash_walk::EntryStat& st)
{
    return TrashEntry{
        .place = place,
        .name = name,
        .type = st.type,
        .device = st.device,
        .inode = st.inode,
        .changeTime = st.changeTime,
        .infoHash = std::nullopt,
        .sizeBytes = 0,
    };
}

// The files with other links counted in one Trash folder so far.
using CountedFiles = std::set<std::pair<dev_t, ino_t>>;

// The entry's own blocks and everything below it; nothing when it is a mount point. A file
// that several paths in the Trash folder lead to counts at the first entry that holds it,
// so the entries add up to what du counts of them.
std::int64_t entrySize(int folderFd, const std::string& name, const trash_walk::EntryStat& st,
                       const trash_walk::Mount& mount, std::stop_token stop, CountedFiles& counted)
{
    if (!st.on(mount) || st.isMountRoot)
        return 0;
    std::int64_t size = trash_walk::countsOnce(st, &counted) ? st.allocatedSize : 0;
    if (st.type == FileType::directory) {
        const FileDescriptor fd(trash_walk::openFolder(folderFd, name.c_str(), mount));
        if (fd)
            size += trash_walk::sizeBelow(fd.get(), mount, stop, &counted);
    }
    return size;
}

}  // namespace

std::int64_t TrashContents::sizeBytes() const
{
    std::int64_t total = 0;
    for (const auto& entry : entries)
        total += entry.sizeBytes;
    return total;
}

std::int64_t TrashContents::itemCount() const
{
    std::int64_t count = 0;
    for (const auto& entry : entries)
        count += entry.place == TrashEntry::Place::files;
    return count;
}

int Trash::openTrashFolder(const fs::path& trashFolder) const
{
    // The home Trash may be a link the user made (moving follows it too); any other Trash
    // folder must be a real folder.
    const bool follow = trashFolder.lexically_normal() == homeTrash().lexically_normal();
    return ::open(trashFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
}

TrashContents Trash::contents(const fs::path& trashFolder, std::stop_token stop) const
{
    TrashContents out{.folder = trashFolder, .entries = {}};
    const FileDescriptor trashFd(openTrashFolder(trashFolder));
    const auto mount = trashFd ? trash_walk::mountOf(trashFd.get()) : std::nullopt;
    if (!mount)
        return out;
    const FileDescriptor filesFd(trash_walk::openFolder(trashFd.get(), "files", *mount));
    const FileDescriptor infoFd(trash_walk::openFolder(trashFd.get(), "info", *mount));
    if (filesFd && infoFd) {
        const auto identity = listedIdentity(trashFolder);
        const auto st = trash_walk::statOf(trashFd.get());
        if (identity && st && st->device == identity->first && st->inode == identity->second
            && st->owner == environment_.userId)
            tidyInformation(filesFd.get(), infoFd.get(), environment_.now());
    }
    std::set<std::string> described;  // info/ names that describe an entry of files/
    CountedFiles counted;

    if (filesFd) {
        for (const auto& name : trash_walk::entryNames(filesFd.get())) {
            if (stop.stop_requested())
                break;
            auto st = trash_walk::statAt(filesFd.get(), name.c_str());
            if (!st)
                continue;
            auto entry = entryFrom(TrashEntry::Place::files, name, *st);
            entry.sizeBytes = entrySize(filesFd.get(), name, *st, *mount, stop, counted);
            const std::string infoName = trash_info::infoNameOf(name);
            if (infoFd) {
                auto infoStat = trash_walk::statAt(infoFd.get(), infoName.c_str());
                auto text = infoStat && infoStat->on(*mount) ? trash_walk::readSmallFile(infoFd.get(), infoName.c_str())
                                                             : std::nullopt;
                if (text) {
                    entry.infoHash = std::hash<std::string>{}(*text);
                    if (trash_walk::countsOnce(*infoStat, &counted))
                        entry.sizeBytes += infoStat->allocatedSize;
                    described.insert(infoName);
                }
            }
            out.entries.push_back(std::move(entry));
        }
    }
    // Information without its item, and the other programs' leftovers in the Trash folder.
    auto addLoose = [&](int folderFd, TrashEntry::Place place, const std::set<std::string>& skip) {
        for (const auto& name : trash_walk::entryNames(folderFd)) {
            if (stop.stop_requested() || skip.count(name))
                continue;
            auto st = trash_walk::statAt(folderFd, name.c_str());
            if (!st)
                continue;
            auto entry = entryFrom(place, name, *st);
            entry.sizeBytes = entrySize(folderFd, name, *st, *mount, stop, counted);
            out.entries.push_back(std::move(entry));
        }
    };
    if (infoFd)
        addLoose(infoFd.get(), TrashEntry::Place::info, described);
    addLoose(trashFd.get(), TrashEntry::Place::folder, {"files", "info"});
    return out;
}

}  // namespace ormelin::platform
