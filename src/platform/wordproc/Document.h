#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTextFormat>
#include <array>
#include <cstdint>

class QTextDocument;

// The word processor's document: the body, up to four headers and footers (1 default
// header, 2 first page's header, 4 default footer, 8 first page's footer), the page format
// in twips and the bytes of the pictures the text shows. Everything is stored in and read
// from one container (FORMAT.md beside this file); nothing is kept elsewhere.
//
// Refuses: bytes it cannot read are never half-read into a document; read() leaves the
// document as it was and says why.
namespace wordproc {

struct PageFormat {
    std::int32_t marginLeft = 1417;
    std::int32_t marginTop = 1417;
    std::int32_t marginRight = 1417;
    std::int32_t marginBottom = 1417;
    std::int32_t height = 16837;
    std::int32_t width = 11906;
    friend bool operator==(const PageFormat&, const PageFormat&) = default;
};

enum HeaderFooter : int { DefaultHeader = 1, FirstHeader = 2, DefaultFooter = 4, FirstFooter = 8 };

// Paragraph frame lines as the block format keeps them (bits 1 left, 2 right, 4 top,
// 8 bottom, 16 tab lines, 64 double lines, 128 connected), with the line width and the
// distance from the text in twips.
enum FrameProperty : int {
    FrameStyleProperty = QTextFormat::UserProperty + 1,
    FrameLineWidthProperty = QTextFormat::UserProperty + 2,
    FrameDistanceProperty = QTextFormat::UserProperty + 3,
};

// The object type of the page-number field in a character format.
constexpr int PageNumberFieldType = QTextFormat::UserObject + 1;

enum class ReadResult { Ok, Damaged, NewerVersion, Foreign };

class Document : public QObject {
    Q_OBJECT
public:
    // Version 2 adds lists; a text without them is still written as version 1.
    static constexpr std::uint16_t FormatVersion = 2;

    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    QTextDocument* body() const { return body_; }
    // nullptr when the document has none of that kind.
    QTextDocument* headerFooter(int kind) const;
    QTextDocument* addHeaderFooter(int kind);
    void removeHeaderFooter(int kind);
    // The bits of the present headers and footers.
    int headerFooterSet() const;

    const PageFormat& page() const { return page_; }
    void setPage(const PageFormat& page);

    // Keeps the picture's bytes and returns its name for a QTextImageFormat; the same
    // bytes get the same name. Empty when Qt cannot decode them.
    QString addPicture(const QByteArray& bytes);
    const QMap<QString, QByteArray>& pictures() const { return pictures_; }

    // Empties everything: one empty paragraph in the default font, no headers or footers,
    // A4 upright.
    void clear();
    void setDefaultFont(const QString& family, double pointSize);

    QByteArray write() const;
    ReadResult read(const QByteArray& bytes);

signals:
    // Text, formatting, page format, headers and footers changed.
    void changed();
    // read() put a new body in place of the old one, which goes right after this signal.
    void bodyReplaced();

private:
    struct Bare {};
    // A document whose parts have no layout yet, to be read into quickly.
    explicit Document(Bare);
    QTextDocument* makePart();
    // Throws when the payload does not describe a document.
    void parse(const QByteArray& payload, std::uint16_t version);
    void adopt(QTextDocument* part);

    QTextDocument* body_ = nullptr;
    std::array<QTextDocument*, 4> parts_{};
    PageFormat page_;
    QMap<QString, QByteArray> pictures_;
};

// The index of a kind in 1, 2, 4, 8; -1 for any other value.
int headerFooterIndex(int kind);

}  // namespace wordproc
