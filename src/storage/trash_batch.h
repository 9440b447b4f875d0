#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/trash.h"

namespace ormelin::storage {

// Moves a list of items to the Trash one at a time, on whatever thread calls it (the
// coordinators run it on the thread pool), with progress now and then. Shared by the Stash
// and Disk Map moves so both count, skip and report alike.
struct TrashBatch {
    struct Item {
        std::filesystem::path url;
        std::int64_t sizeBytes = 0;
        platform::ListedItem listing = {};  // where the scan found it and what it was
    };

    // One item a batch moved: where it was and where it is now (empty when the mover did
    // not say).
    struct Moved {
        std::filesystem::path from;
        std::filesystem::path to;
        bool operator==(const Moved&) const = default;
    };

    // Moves one item; called for each item in turn, never twice at once.
    using Mover = std::function<platform::TrashMove(const Item&)>;
    // The mover of the coordinators: the item the scan listed, while it is still that item
    // (an item without a record as its url names it now).
    static Mover toTrash(const platform::Environment& environment);
    // Items done (moved or failed) of all the batch takes.
    struct Progress {
        int done = 0;
        int total = 0;
        bool operator==(const Progress&) const = default;
    };
    struct Failure {
        std::size_t index = 0;  // position in the batch
        std::string reason;     // a user-facing sentence
    };
    struct Result {
        std::vector<std::size_t> moved;  // positions in the batch, in order
        // Where each of `moved` is now, in a Trash's files/ folder (empty where the mover did
        // not say).
        std::vector<std::filesystem::path> landed;
        // What the moved items take, measured where each landed as soon as it moved (as du
        // counts it): what left, whatever the scan measured before. An item whose landing
        // the mover did not say, or that cannot be read there, counts its sizeBytes.
        std::int64_t freedBytes = 0;
        std::vector<Failure> failures;
    };

    // Moves the items in order. An item listed twice is moved once (the repeat is neither
    // moved nor failed). A mover that throws counts as a failure with its message. Stops
    // before the next item once `stop` is requested; `report` hears of progress at most
    // once per `reportInterval`.
    // Measuring a moved folder walks it once more where it landed: a folder the scan measured
    // may have lost or gained entries since (another move took a file out of it).
    static Result run(const std::vector<Item>& items, const Mover& mover, std::chrono::milliseconds reportInterval,
                      std::stop_token stop, const std::function<void(Progress)>& report);

    // A progress report for `run` on a worker thread that hands each report to `apply` on
    // the GUI thread, through a queued call.
    static std::function<void(Progress)> reportOnGuiThread(std::function<void(Progress)> apply);
};

}  // namespace ormelin::storage
