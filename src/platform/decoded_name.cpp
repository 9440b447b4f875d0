#include "platform/decoded_name.h"

#include <QByteArray>
#include <QFile>

namespace ormelin::platform {

QString decodedName(const std::filesystem::path& path)
{
    const auto& bytes = path.native();
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace ormelin::platform
