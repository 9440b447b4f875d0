#pragma once

#include <QString>

#include <string>

namespace ormelin::apps {

// The screens select records by an opaque key: the record's id with every byte outside
// the URL-safe set percent-encoded, so an id that is a path of arbitrary bytes comes back
// exactly. Identifiers such as "com.example.Notes" read unchanged.
QString recordKey(const std::string& id);
std::string recordId(const QString& key);

}  // namespace ormelin::apps
