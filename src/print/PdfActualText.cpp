/*
 * Adds ActualText spans to a PDF by appending new versions of its page content streams.
 * withActualText() has QtPdf read the trailer and then the cross-reference table, follows catalog,
 * page tree and page to each content stream, and inflates it. withSpans() rewrites that text, and
 * updated() deflates the results and appends them with a table and trailer of their own. Failure
 * travels up as an empty optional or an empty page list, and withActualText() answers it with the
 * PDF it was given.
 */
#include "print/PdfActualText.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

#include <map>
#include <optional>

namespace Print {

namespace {

// The first capture of `pattern` in `text`, as a number.
std::optional<qint64> capturedNumber(const QByteArray &text, const QString &pattern)
{
    // Latin-1 turns each byte into one character, so binary data around the match cannot upset the
    // conversion. A number too large for qint64 clears `ok` and counts as not found.
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(QString::fromLatin1(text));
    bool ok = false;
    const qint64 value = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The object number in an indirect reference after `key`, generation 0 only: "/Length 12 0 R"
// gives 12, while the plain "/Length 512" gives none. content() relies on that difference to tell
// the two forms of a length apart.
std::optional<int> referenceIn(const QByteArray &text, const QString &key)
{
    const std::optional<qint64> id = capturedNumber(text, QRegularExpression::escape(key)
                                                              + QStringLiteral(R"(\s+(\d+)\s+0\s+R)"));
    return id ? std::optional<int>(int(*id)) : std::nullopt;
}

// A PDF as Qt writes it: numbered objects, one cross-reference table giving
// where each starts, and a trailer naming the catalog and the information.
class QtPdf
{
public:
    // The order matters: readTrailer() sets m_crossReferences, which is where
    // readCrossReferences() starts. Either one failing gives no document.
    static std::optional<QtPdf> read(const QByteArray &pdf)
    {
        QtPdf result(pdf);
        return result.readTrailer() && result.readCrossReferences() ? std::optional(result)
                                                                     : std::nullopt;
    }

    // What stands between "N 0 obj" and "endobj", for an object with no stream.
    std::optional<QByteArray> object(int id) const
    {
        const std::optional<qsizetype> start = bodyStart(id);
        const qsizetype end = start ? m_pdf.indexOf("endobj", *start) : -1;
        return end < 0 ? std::nullopt : std::optional(m_pdf.mid(*start, end - *start));
    }

    // The pages' objects, first to last.
    QList<int> pages() const
    {
        const std::optional<QByteArray> catalog = object(m_root);
        const std::optional<int> tree = catalog ? referenceIn(*catalog, QStringLiteral("/Pages"))
                                                : std::nullopt;
        const std::optional<QByteArray> pages = tree ? object(*tree) : std::nullopt;
        if (!pages)
            return {};
        // Only the direct kids of the root node are listed, and each is taken for a page. Without
        // a /Kids array the capture is empty and so is the list, which withActualText() then finds
        // to differ in length from its texts.
        static const QRegularExpression kids(QStringLiteral(R"(/Kids\s*\[([^\]]*)\])"));
        static const QRegularExpression reference(QStringLiteral(R"((\d+)\s+0\s+R)"));
        QList<int> result;
        const QRegularExpressionMatch listed = kids.match(QString::fromLatin1(*pages));
        for (const QRegularExpressionMatch &kid : reference.globalMatch(listed.captured(1)))
            result << kid.captured(1).toInt();
        return result;
    }

    struct Content
    {
        // The object holding the stream, not the page: updated() writes the new content under this
        // number.
        int object = 0;
        QByteArray decoded;
    };

    // The content stream of page object `page`.
    std::optional<Content> content(int page) const
    {
        const std::optional<QByteArray> dictionary = object(page);
        const std::optional<int> id = dictionary ? referenceIn(*dictionary, QStringLiteral("/Contents"))
                                                 : std::nullopt;
        const std::optional<qsizetype> start = id ? bodyStart(*id) : std::nullopt;
        const qsizetype keyword = start ? m_pdf.indexOf("stream", *start) : -1;
        if (keyword < 0)
            return std::nullopt;
        // The stream's dictionary. Its /Length is needed because deflated bytes may hold any
        // sequence, "endstream" included, so searching for the end would not do.
        const QByteArray head = m_pdf.mid(*start, keyword - *start);
        std::optional<qint64> length;
        // The length may stand in an object of its own, whose body is then just the number. This
        // form is tried first, since the plain pattern would also match a reference and return its
        // object number.
        if (const std::optional<int> lengthObject = referenceIn(head, QStringLiteral("/Length"))) {
            const std::optional<QByteArray> stored = object(*lengthObject);
            length = stored ? capturedNumber(*stored, QStringLiteral(R"(^\s*(\d+))")) : std::nullopt;
        } else {
            length = capturedNumber(head, QStringLiteral(R"(/Length\s+(\d+))"));
        }
        // Steps over the six letters of "stream" and the one line end that follows; the data
        // starts right after it, and any further line break belongs to the data.
        qsizetype data = keyword + 6;
        if (m_pdf.mid(data, 2) == "\r\n")
            data += 2;
        else if (m_pdf.mid(data, 1) == "\n")
            data += 1;
        if (!length || data + *length > m_pdf.size())
            return std::nullopt;
        const QByteArray stored = m_pdf.mid(data, *length);
        if (!head.contains("/Filter"))
            return Content{*id, stored};
        // Deflate is the one filter undone here. A bracket anywhere in the dictionary also refuses
        // the stream, which rules out filters given as an array.
        if (!head.contains("/FlateDecode") || head.contains("["))
            return std::nullopt;
        // qUncompress wants the size first; a guess too small only makes it grow.
        QByteArray framed(4, '\0');
        // Four bytes, big-endian, as qUncompress expects. 1000 stored bytes give a guess of 4064;
        // the cap of 1 << 24 bounds the first allocation for large streams.
        qToBigEndian<quint32>(quint32(std::min<qsizetype>(stored.size() * 4 + 64, 1 << 24)),
                              framed.data());
        const QByteArray inflated = qUncompress(framed + stored);
        // qUncompress reports failure as an empty array, so an empty result from stored bytes is
        // treated as a failure.
        if (inflated.isEmpty() && !stored.isEmpty())
            return std::nullopt;
        return Content{*id, inflated};
    }

    // The PDF with `contents` (decoded, by object) written over their objects
    // in an incremental update.
    QByteArray updated(const std::map<int, QByteArray> &contents) const
    {
        // The old bytes stay in front untouched, so the offsets in the old table remain valid; the
        // added line break only makes the first new object start on a line of its own.
        QByteArray result = m_pdf;
        if (!result.endsWith('\n'))
            result += '\n';
        std::map<int, qsizetype> offsets;
        for (const auto &[id, content] : contents) {
            // What remains after the four size bytes is a plain zlib stream, which is what
            // /FlateDecode reads.
            const QByteArray deflated = qCompress(content).mid(4); // less qCompress's size
            // Taken before the object is appended, so it is the position of the "N" in "N 0 obj",
            // as the table requires.
            offsets[id] = result.size();
            result += QByteArray::number(id) + " 0 obj\n<<\n/Length "
                + QByteArray::number(deflated.size()) + "\n/Filter /FlateDecode\n>>\nstream\n"
                + deflated + "\nendstream\nendobj\n";
        }
        const qsizetype table = result.size();
        result += "xref\n";
        // Each object gets a subsection of its own, "7 1" for object 7, as the numbers need not be
        // consecutive. An entry must be exactly 20 bytes: ten digits, five digits, the letter, and
        // the spaces between, with the space before the line break making up the count.
        for (const auto &[id, offset] : offsets) {
            result += QByteArray::number(id) + " 1\n"
                + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        }
        // The size is carried over because only existing object numbers are written again.
        result += "trailer\n<<\n/Size " + QByteArray::number(m_size) + "\n/Root "
            + QByteArray::number(m_root) + " 0 R\n";
        if (m_info)
            result += "/Info " + QByteArray::number(*m_info) + " 0 R\n";
        // /Prev leads a reader to the old table for every object not replaced here, and startxref
        // now names the new table.
        result += "/Prev " + QByteArray::number(m_crossReferences) + "\n>>\nstartxref\n"
            + QByteArray::number(table) + "\n%%EOF\n";
        return result;
    }

private:
    explicit QtPdf(const QByteArray &pdf) : m_pdf(pdf) {}

    bool readTrailer()
    {
        // The last trailer is the one in force. Since updated() writes /Prev into its trailer, a
        // PDF that has been through here once is refused the second time and comes back as it is.
        const qsizetype trailer = m_pdf.lastIndexOf("trailer");
        const qsizetype startxref = m_pdf.lastIndexOf("startxref");
        if (trailer < 0 || startxref < trailer)
            return false;
        const QByteArray dictionary = m_pdf.mid(trailer, startxref - trailer);
        if (dictionary.contains("/Prev") || dictionary.contains("/Encrypt"))
            return false; // updated or encrypted since Qt wrote it
        const std::optional<qint64> size = capturedNumber(dictionary, QStringLiteral(R"(/Size\s+(\d+))"));
        const std::optional<int> root = referenceIn(dictionary, QStringLiteral("/Root"));
        const std::optional<qint64> table =
            capturedNumber(m_pdf.mid(startxref), QStringLiteral(R"(startxref\s+(\d+))"));
        if (!size || !root || !table)
            return false;
        m_size = *size;
        m_root = *root;
        m_info = referenceIn(dictionary, QStringLiteral("/Info"));
        m_crossReferences = *table;
        return true;
    }

    bool readCrossReferences()
    {
        if (m_pdf.mid(m_crossReferences, 4) != "xref")
            return false;
        // The table runs from after "xref" to the next "trailer".
        const qsizetype end = m_pdf.indexOf("trailer", m_crossReferences);
        if (end < 0)
            return false;
        const QStringList lines = QString::fromLatin1(
            m_pdf.mid(m_crossReferences + 4, end - m_crossReferences - 4)).split(
            QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        // The object number the next entry belongs to. After "0 3" the entries are objects 0, 1
        // and 2.
        int next = 0;
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() == 2) {
                next = fields[0].toInt(); // a subsection: its first object and count
            } else if (fields.size() == 3) {
                // Free entries are not stored, but they still use up a number, so `next` advances
                // for them too.
                if (fields[2] == QLatin1String("n"))
                    m_offsets.insert(next, fields[0].toLongLong());
                ++next;
            } else {
                return false;
            }
        }
        return !m_offsets.isEmpty();
    }

    // Where the body of object `id` begins, just after its "N 0 obj". The header is compared with
    // the bytes at the recorded offset, so a table that does not fit the file yields nothing: "7 0
    // obj" at offset 15 gives 22.
    std::optional<qsizetype> bodyStart(int id) const
    {
        const auto at = m_offsets.constFind(id);
        const QByteArray head = QByteArray::number(id) + " 0 obj";
        if (at == m_offsets.cend() || m_pdf.mid(*at, head.size()) != head)
            return std::nullopt;
        return *at + head.size();
    }

    QByteArray m_pdf;
    QHash<int, qsizetype> m_offsets;
    // The trailer's /Size, /Root, /Info and startxref values, kept to be written into the trailer
    // of the update.
    qint64 m_size = 0;
    int m_root = 0;
    std::optional<int> m_info;
    qint64 m_crossReferences = 0;
};

// Where a line of a content stream holds just `keyword`, from `from` on.
qsizetype lineAt(const QByteArray &content, const char *keyword, qsizetype from)
{
    const QByteArray line = QByteArray(keyword) + '\n';
    // The line break is part of the search and the byte before is checked, so a longer word ending
    // in the same letters is passed over.
    for (qsizetype at = content.indexOf(line, from); at >= 0; at = content.indexOf(line, at + 1)) {
        if (at == 0 || content.at(at - 1) == '\n')
            return at;
    }
    return -1;
}

QByteArray spanStart(const QString &text)
{
    // A PDF hex string in UTF-16, big-endian, opened by the byte order mark FEFF. Each code unit
    // takes four digits: "A" becomes FEFF0041, and a character beyond 16 bits gives its two
    // surrogates in turn.
    QByteArray utf16 = "FEFF";
    for (const QChar c : text)
        utf16 += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return "/Span << /ActualText <" + utf16 + "> >> BDC\n";
}

// The content with the texts over its last text objects; none when it has
// fewer text objects than texts.
std::optional<QByteArray> withSpans(const QByteArray &content, const QStringList &texts)
{
    QList<std::pair<qsizetype, qsizetype>> objects; // where each BT and its ET stand
    // Each search resumes at the last ET, so the pairs come in order and do not overlap. A BT with
    // no ET after it gives up on the whole content.
    for (qsizetype begin = lineAt(content, "BT", 0); begin >= 0;
         begin = lineAt(content, "BT", objects.last().second)) {
        const qsizetype end = lineAt(content, "ET", begin);
        if (end < 0)
            return std::nullopt;
        objects.append({begin, end});
    }
    if (objects.size() < texts.size())
        return std::nullopt;
    QByteArray result;
    qsizetype copied = 0;
    // With five text objects and two texts, `first` is 3, and the texts go to the objects at 3 and
    // 4.
    const qsizetype first = objects.size() - texts.size();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto [begin, end] = objects[first + i];
        const qsizetype inside = begin + 3; // after "BT\n"
        // A font drawn bold by Qt has its glyphs drawn again, a little to the
        // side, in a span of its own that reads as nothing; ours ends before it.
        const qsizetype again = content.indexOf("\n/Span", inside);
        // One past the match keeps the line break in the copied part, so EMC starts a line.
        // Without a second span, EMC goes right before ET.
        const qsizetype close = again >= 0 && again < end ? again + 1 : end;
        // Copies everything since the last piece up to and including "BT\n", then opens the span,
        // copies the glyphs and closes it. BDC and EMC thus stay within one text object, and ET is
        // copied with the next piece or the tail.
        result += content.mid(copied, inside - copied) + spanStart(texts[i])
            + content.mid(inside, close - inside) + "EMC\n";
        copied = close;
    }
    return result + content.mid(copied);
}

} // namespace

QByteArray withActualText(const QByteArray &pdf, const QList<QStringList> &actualTexts)
{
    bool any = false;
    for (const QStringList &texts : actualTexts)
        any = any || !texts.isEmpty();
    // With no text at all nothing is appended, not even an empty update.
    if (!any)
        return pdf;
    const std::optional<QtPdf> document = QtPdf::read(pdf);
    if (!document)
        return pdf;
    const QList<int> pages = document->pages();
    if (pages.size() != actualTexts.size())
        return pdf;
    std::map<int, QByteArray> contents;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (actualTexts[i].isEmpty())
            continue;
        const auto content = document->content(pages[i]);
        const std::optional<QByteArray> spanned =
            content ? withSpans(content->decoded, actualTexts[i]) : std::nullopt;
        // All or nothing: one page that cannot be rewritten drops the texts of the others too, as
        // nothing is written before updated().
        if (!spanned)
            return pdf;
        contents[content->object] = *spanned;
    }
    return document->updated(contents);
}

} // namespace Print
