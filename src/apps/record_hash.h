/*
 * Folds field hashes into one seed for the records' std::hash specialisations. Each add picks the
 * hashOf overload for the value's type and mixes the result in, so the order of the add calls
 * changes the value. Optionals and vectors hash their contents through the same overloads.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ormelin::apps {

// Folds field hashes into one value, for the records' std::hash specialisations.
class RecordHash {
public:
    template <typename T>
    RecordHash& add(const T& value)
    {
        mix(hashOf(value));
        return *this;
    }
    std::size_t value() const { return seed_; }

private:
    // The usual hash-combine step: the golden-ratio constant and the two shifts make the result
    // depend on every earlier field.
    void mix(std::size_t h) { seed_ ^= h + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2); }

    static std::size_t hashOf(const QString& s) { return qHash(s); }
    static std::size_t hashOf(const std::string& s) { return std::hash<std::string>{}(s); }
    static std::size_t hashOf(const std::filesystem::path& p) { return std::filesystem::hash_value(p); }
    static std::size_t hashOf(bool b) { return b ? 1231 : 1237; }
    static std::size_t hashOf(std::int64_t v) { return std::hash<std::int64_t>{}(v); }
    static std::size_t hashOf(std::size_t v) { return v; }
    static std::size_t hashOf(std::chrono::system_clock::time_point t)
    {
        return std::hash<std::int64_t>{}(std::int64_t(t.time_since_epoch().count()));
    }
    template <typename T>
    static std::size_t hashOf(const std::optional<T>& v)
    {
        // A held value whose hash is 0 gives 1, so it differs from the 0 of an empty optional.
        return v ? hashOf(*v) * 31 + 1 : 0;
    }
    template <typename T>
    static std::size_t hashOf(const std::vector<T>& list)
    {
        RecordHash h;
        for (const auto& item : list)
            h.add(item);
        return h.value() ^ list.size();
    }

    std::size_t seed_ = 0;
};

}  // namespace ormelin::apps
