#include "platform/decoded_name.h"

#include <QByteArray>
#include <QFile>

namespace ormelin::platform {

QString decodedName(const std::filesystem::path& path)
{
    const auto& bytes = path.native();
    QString text = QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
    // Qt's decoding drops a U+FEFF that begins the bytes as a byte order mark; in a name it
    // is a character of the name, and without it the name would look like one without it.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        text.prepend(QChar(0xFEFF));
    return text;
}

}  // namespace ormelin::platform
