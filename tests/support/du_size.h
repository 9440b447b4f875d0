#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ormelin::test {

// What `du -scB1` counts for the items together: each one's own blocks and, for a folder,
// those of every entry below it (hidden ones, package contents and symbolic links alike), a
// file that several links lead to once across all of them. -1 when du cannot be run or did
// not read everything. For one item, what `du -sB1` prints for it.
inline std::int64_t duSize(const std::vector<std::filesystem::path>& items)
{
    QStringList arguments{QStringLiteral("-scB1"), QStringLiteral("--")};
    for (const auto& item : items)
        arguments << QFile::decodeName(QByteArray::fromStdString(item.native()));
    QProcess du;
    du.start(QStringLiteral("du"), arguments);
    if (!du.waitForFinished(30'000) || du.exitStatus() != QProcess::NormalExit || du.exitCode() != 0)
        return -1;
    // The last line is the total: "BYTES\ttotal".
    const auto lines = QString::fromUtf8(du.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool ok = false;
    const auto bytes = lines.isEmpty() ? -1 : lines.last().section(QLatin1Char('\t'), 0, 0).toLongLong(&ok);
    return ok ? bytes : -1;
}

inline std::int64_t duSize(const std::filesystem::path& item)
{
    return duSize(std::vector<std::filesystem::path>{item});
}

}  // namespace ormelin::test
