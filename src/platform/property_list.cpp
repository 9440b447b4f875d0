/*
 * Converts property lists, binary or XML, between bytes and Qt variants with libplist. Parsing
 * checks size and structure limits first, lets libplist build a node tree that a unique_ptr frees,
 * and walks the tree recursively into QVariant maps, lists and scalars. Writing turns a
 * QVariantMap back into a node tree and serialises it. readPropertyList and
 * readPropertyListDictionary add file reading and a dictionary check on top of parsePropertyList,
 * and writePropertyList writes the serialised bytes to the named file.
 */
#include "platform/property_list.h"

#include "platform/file_system.h"
#include "platform/property_list_guard.h"

#include <QDateTime>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace ormelin::platform {

namespace {

// Seconds between the Unix epoch and the property-list epoch (2001-01-01 UTC).
constexpr qint64 plistEpochOffset = 978307200;

// nullopt for a list the system refuses to read: a string with a NUL character.
std::optional<QVariant> toVariant(plist_t node, int depth)
{
    // A null node, or nesting deeper than 512, gives an empty QVariant without failing the list,
    // which bounds the recursion.
    if (!node || depth > 512)
        return QVariant();
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        // By pointer and length: reading it as a C string aborts on an inner NUL.
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(node, &length);
        if (!value)
            return QVariant(QString());
        // One NUL inside a string fails the whole list through nullopt.
        if (std::memchr(value, 0, std::size_t(length)))
            return std::nullopt;
        return QVariant(QString::fromUtf8(value, qsizetype(length)));
    }
    case PLIST_DATA: {
        char* value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        // QByteArray copies the buffer, so libplist's copy can be freed at once; a null buffer
        // gives an empty array.
        QVariant out(QByteArray(value ? value : "", qsizetype(length)));
        std::free(value);
        return out;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Seconds since the list epoch are moved to the Unix epoch: sec 0 and usec 500000 give (0
        // + 978307200) * 1000 + 500 = 978307200500 ms.
        return QVariant(QDateTime::fromMSecsSinceEpoch((qint64(sec) + plistEpochOffset) * 1000 + usec / 1000,
                                                       QTimeZone::utc()));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i) {
            auto item = toVariant(plist_array_get_item(node, i), depth + 1);
            // One item that fails makes the whole array fail.
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            auto item = toVariant(value, depth + 1);
            // The key is freed before the failure check, and the iterator on both exits, so
            // neither leaks when a nested value fails.
            map.insert(QString::fromUtf8(key), item.value_or(QVariant()));
            std::free(key);
            if (!item) {
                std::free(it);
                return std::nullopt;
            }
        }
        std::free(it);
        return QVariant(map);
    }
    default:
        // Node types not handled above become an empty QVariant.
        return QVariant();
    }
}

plist_t fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Signed and unsigned integer types all pass through toLongLong into a uint node.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        auto bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime: {
        qint64 ms = value.toDateTime().toMSecsSinceEpoch() - plistEpochOffset * 1000;
        // The reverse of the date reading: milliseconds since the list epoch are split into
        // seconds and microseconds.
        return plist_new_date(int32_t(ms / 1000), int32_t((ms % 1000) * 1000));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const auto& item : value.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const auto map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), fromVariant(it.value()));
        return dict;
    }
    default:
        // Any other type, strings included, is written as its string form in UTF-8.
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

struct PlistDeleter {
    // Lets unique_ptr free a node tree with plist_free.
    void operator()(plist_t p) const { plist_free(p); }
};

}  // namespace

std::optional<QVariant> parsePropertyList(std::string_view bytes)
{
    // Empty input, input over maxPropertyListBytes and input that propertyListWithinLimits rejects
    // never reach libplist.
    if (bytes.empty() || bytes.size() > maxPropertyListBytes || !propertyListWithinLimits(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    // The format is detected from the bytes; anything not binary is tried as XML.
    if (plist_is_binary(bytes.data(), uint32_t(bytes.size())))
        plist_from_bin(bytes.data(), uint32_t(bytes.size()), &root);
    else
        plist_from_xml(bytes.data(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    // The tree is freed when the function returns, after toVariant has copied its values out.
    std::unique_ptr<void, PlistDeleter> owner(root);
    return toVariant(root, 0);
}

std::optional<QVariant> readPropertyList(const std::filesystem::path& path)
{
    auto bytes = readFile(path, maxPropertyListBytes);
    if (!bytes)
        return std::nullopt;
    return parsePropertyList(*bytes);
}

std::optional<QVariantMap> readPropertyListDictionary(const std::filesystem::path& path)
{
    auto value = readPropertyList(path);
    // A list whose root is not a dictionary gives nullopt.
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

std::string serializePropertyList(const QVariantMap& dictionary, bool binary)
{
    std::unique_ptr<void, PlistDeleter> root(fromVariant(QVariant(dictionary)));
    char* out = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root.get(), &out, &length);
    else
        plist_to_xml(root.get(), &out, &length);
    // libplist's output is copied into the string by its length, then libplist's buffer is freed.
    std::string result(out ? out : "", length);
    std::free(out);
    return result;
}

bool writePropertyList(const std::filesystem::path& path, const QVariantMap& dictionary, bool binary)
{
    auto bytes = serializePropertyList(dictionary, binary);
    // Mode "wb" replaces any existing contents of the file.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even when fwrite fell short, and both must succeed for true.
    return std::fclose(f) == 0 && ok;
}

}  // namespace ormelin::platform
