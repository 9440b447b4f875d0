#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/lock_attribute.h"
#include "platform/trash_folder_access.h"

// What the Trash writes: the names of its entries and the sentences a move reports. For the
// Trash's own sources.
namespace ormelin::platform::trash_texts {

// The name an item takes in a Trash the `number`th time its name is in use there:
// "report.pdf" → "report 2.pdf"; ".profile" → ".profile 2". Long names are shortened (never
// inside a UTF-8 sequence) so that "<name>.trashinfo" still fits a file name.
std::string candidateName(const std::string& name, int number);

// "“name” could not be moved to the Trash because <reason>"
std::string failure(const std::filesystem::path& item, const std::string& reason);
// "“name” was not moved to the Trash: it changed since the scan."
std::string changedSinceScan(const std::filesystem::path& item);

// Why a step failed, as the end of a sentence that tells the user what stands in the way.
std::string reasonFor(int error);
// Why moving the item out of its folder failed with `error`: the item's or its folder's lock
// attribute when one stands in the way (an EPERM that is no question of permission), else
// reasonFor(error).
std::string moveReasonFor(int error, LockAttribute item, LockAttribute folder, const std::filesystem::path& folderPath);
// Why an entry of a Trash folder could not be deleted: the removal of `inside` (its path
// below the entry; empty: the entry itself), in the folder `folderPath`, failed with `error`.
// The lock attribute of what failed or of its folder when one stands in the way, else a
// permission, a read-only volume, … ("you don't have permission to delete it.").
std::string removalReasonFor(int error, LockAttribute item, LockAttribute folder, const std::filesystem::path& folderPath,
                             const std::filesystem::path& inside = {});
// Why a Trash's files/ folder refused an item with `error` (EACCES or EPERM): it is marked
// immutable or append-only (`lock`), or the user may not write in it; nothing when the Trash
// folder is not what stands in the way.
std::optional<std::string> trashFolderReason(int error, LockAttribute lock, bool writable,
                                             const std::filesystem::path& files);
// Why the .trashinfo that must go with the item could not be written.
std::string infoReasonFor(int error);
// Why no Trash folder could be used: the refusal of the last one tried, for the folder
// `refused` (relative to the volume's top, or the home Trash's path), on a volume or in the
// user's data folder.
std::string trashRefusalReason(trash_access::Refusal refusal, const std::filesystem::path& refused, bool onVolume);
// Why a rename between two folders of one file system fails with EXDEV: one of them is
// reached through another mount of that file system (a bind mount).
std::string crossMountReason(const std::filesystem::path& mountsFile, const std::filesystem::path& item,
                             const std::filesystem::path& trash);

}  // namespace ormelin::platform::trash_texts
