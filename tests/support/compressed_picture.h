#pragma once

// Pictures for the tests of icon reading: a drawing of a square, padded with a comment of
// spaces so that it is as large as a test needs, and gzip compression as ".svgz" files have
// it (a few megabytes of spaces compress to a few kilobytes).

#include <QByteArray>
#include <QString>

#include <algorithm>

#include <zlib.h>

namespace ormelin::test {

// An SVG drawing of a `side`-pixel square of the colour, `bytes` long when that is more than
// the drawing needs (the rest is a comment).
inline QByteArray svgSquare(const char* colour, int side, qsizetype bytes = 0)
{
    const QByteArray head = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">"
                                           "<rect width=\"%1\" height=\"%1\" fill=\"%2\"/><!--")
                                .arg(side)
                                .arg(QLatin1String(colour))
                                .toUtf8();
    const QByteArray tail = "--></svg>\n";
    const qsizetype padding = std::max<qsizetype>(1, bytes - head.size() - tail.size());
    return head + QByteArray(padding, ' ') + tail;
}

// The bytes as one gzip stream.
inline QByteArray gzipped(const QByteArray& bytes)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

}  // namespace ormelin::test
