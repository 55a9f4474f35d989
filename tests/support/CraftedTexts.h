#pragma once

// Stored resolution texts made byte by byte, as damaged or hostile bytes would reach the
// reader: correctly framed, so that the checksum does not hide what the reader does.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QString>
#include <QTextFormat>
#include <functional>

namespace crafted {

// A picture's bytes as a PNG file holds them.
inline QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A payload of our own making, correctly framed, so that the checksum does not hide what
// the reader does with lying counts.
inline QByteArray framed(const QByteArray& payload, quint16 version = 1)
{
    QByteArray bytes("WTXD");
    QDataStream head(&bytes, QIODevice::Append);
    head.setVersion(QDataStream::Qt_6_4);
    head << quint16(version) << quint32(payload.size());
    bytes += payload;
    bytes += QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
    return bytes;
}

inline QByteArray payloadHead()
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << qint32(1) << qint32(1) << qint32(1) << qint32(1) << qint32(100) << qint32(100);
    out << QStringLiteral("Times New Roman") << 12.0;
    return payload;
}

// A body of one paragraph (with the given formats) and the rest of the payload.
inline QByteArray oneParagraph(const QByteArray& blockFormat, const QByteArray& charFormat, const QString& text,
                        const QByteArray& after = QByteArray())
{
    QByteArray payload = payloadHead();
    QDataStream out(&payload, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(after.isEmpty() ? 1 : 2) << quint8(1);
    out.writeRawData(blockFormat.constData(), int(blockFormat.size()));
    out.writeRawData(charFormat.constData(), int(charFormat.size()));
    out << quint32(text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        out << text;
        out.writeRawData(charFormat.constData(), int(charFormat.size()));
    }
    out.writeRawData(after.constData(), int(after.size()));
    out << quint8(0) << quint32(0);
    return payload;
}

inline QByteArray bytesOf(const QTextFormat& f)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << f;
    return b;
}

// A block format whose one property is a list inside a list ... depth times.
inline QByteArray nestedFormat(int depth)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << qint32(QTextFormat::BlockFormat) << quint32(1) << qint32(QTextFormat::UserProperty + 9);
    for (int i = 0; i < depth; ++i)
        out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
    out << quint32(QMetaType::Int) << qint8(0) << qint32(7);
    return b;
}

inline QByteArray elements(const std::function<void(QDataStream&)>& write)
{
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    write(out);
    return b;
}

// A text whose one table element has a paragraph's format for its own.
inline QByteArray tableOfCharFormat()
{
    return framed(oneParagraph(bytesOf(QTextBlockFormat()), bytesOf(QTextCharFormat()), QStringLiteral("a"),
                               elements([](QDataStream& out) {
                                   out << quint8(2) << QTextFormat(QTextCharFormat()) << qint32(1) << qint32(1)
                                       << quint32(0);
                               })));
}

// A text whose paragraph format holds a value nested depth lists deep.
inline QByteArray deeplyNested(int depth)
{
    return framed(oneParagraph(nestedFormat(depth), bytesOf(QTextCharFormat()), QStringLiteral("a")));
}

}  // namespace crafted
