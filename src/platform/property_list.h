#pragma once

#include <QVariant>

#include <filesystem>
#include <optional>
#include <string_view>

namespace ormelin::platform {

// Property lists in XML or binary form, read with libplist. Dictionaries become
// QVariantMap, arrays QVariantList, strings QString, integers qint64, reals double,
// booleans bool, data QByteArray and dates QDateTime (UTC).
// Files larger than this, lists nested deeper than 256 levels and binary lists whose
// objects refer to themselves or expand beyond a million values are refused rather than
// parsed (the parser would exhaust the stack or memory).
inline constexpr std::size_t maxPropertyListBytes = 8 << 20;

std::optional<QVariant> parsePropertyList(std::string_view bytes);
std::optional<QVariant> readPropertyList(const std::filesystem::path& path);
// The top-level dictionary of a property-list file; nullopt when the file is missing,
// malformed, too large or not a dictionary.
std::optional<QVariantMap> readPropertyListDictionary(const std::filesystem::path& path);

// Writes a dictionary as an XML (binary = false) or binary property list. For fixtures
// and for the few files the system itself writes.
bool writePropertyList(const std::filesystem::path& path, const QVariantMap& dictionary, bool binary = false);
std::string serializePropertyList(const QVariantMap& dictionary, bool binary = false);

}  // namespace ormelin::platform
