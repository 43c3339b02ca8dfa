#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// Reads back the first sheet of a written .xlsx file (through the unzip
// program): cell values, whether a value is a number, and the font and fill
// of each cell's style.
class XlsxReader
{
public:
    explicit XlsxReader(const QString &path)
    {
        const QByteArray sheet = part(path, "xl/worksheets/sheet1.xml");
        m_ok = !sheet.isEmpty();
        readStrings(part(path, "xl/sharedStrings.xml"));
        readStyles(part(path, "xl/styles.xml"));
        readSheet(sheet);
    }

    bool ok() const { return m_ok; }
    bool has(const QString &ref) const { return m_cells.contains(ref); }
    QString text(const QString &ref) const { return m_cells.value(ref).value; }
    bool isNumber(const QString &ref) const { return m_cells.value(ref).number; }
    bool bold(const QString &ref) const { return font(ref).bold; }
    double fontSize(const QString &ref) const { return font(ref).size; }
    // The solid fill as "RRGGBB", or "" for none.
    QString fill(const QString &ref) const
    {
        const int xf = m_cells.value(ref).style;
        if (xf < 0 || xf >= m_xfs.size())
            return {};
        const int fill = m_xfs.at(xf).second;
        return fill >= 0 && fill < m_fills.size() ? m_fills.at(fill) : QString();
    }
    // The texts of a sheet row (from 1), from column A to its last cell.
    QStringList row(int number) const
    {
        QStringList texts;
        for (int col = 0; col < 26; ++col) {
            const QString ref = QString(QChar('A' + col)) + QString::number(number);
            if (m_cells.contains(ref)) {
                while (texts.size() < col)
                    texts << QString();
                texts << m_cells.value(ref).value;
            }
        }
        return texts;
    }
    int lastRow() const { return m_lastRow; }
    bool columnHidden(int number) const { return m_hiddenColumns.contains(number); }

private:
    struct Cell
    {
        QString value;
        bool number = false;
        int style = 0;
    };
    struct Font
    {
        bool bold = false;
        double size = 0;
    };

    static QByteArray part(const QString &path, const char *name)
    {
        QProcess unzip;
        unzip.start("unzip", {"-p", path, QString::fromLatin1(name)});
        unzip.waitForFinished(30000);
        return unzip.readAllStandardOutput();
    }

    Font font(const QString &ref) const
    {
        const int xf = m_cells.value(ref).style;
        if (xf < 0 || xf >= m_xfs.size())
            return {};
        const int font = m_xfs.at(xf).first;
        return font >= 0 && font < m_fonts.size() ? m_fonts.at(font) : Font{};
    }

    void readStrings(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString current;
        bool inString = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si") {
                inString = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == u"t" && inString) {
                current += r.readElementText();
            } else if (r.isEndElement() && r.name() == u"si") {
                m_strings << current;
                inString = false;
            }
        }
    }

    void readStyles(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString section;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            const auto name = r.name();
            if (name == u"fonts" || name == u"fills" || name == u"cellXfs" || name == u"cellStyleXfs")
                section = name.toString();
            else if (name == u"font" && section == "fonts")
                m_fonts << Font{};
            else if (name == u"b" && section == "fonts" && !m_fonts.isEmpty())
                m_fonts.last().bold = true;
            else if (name == u"sz" && section == "fonts" && !m_fonts.isEmpty())
                m_fonts.last().size = r.attributes().value("val").toDouble();
            else if (name == u"fill" && section == "fills")
                m_fills << QString();
            else if (name == u"fgColor" && section == "fills" && !m_fills.isEmpty())
                m_fills.last() = r.attributes().value("rgb").toString().right(6).toUpper();
            else if (name == u"xf" && section == "cellXfs")
                m_xfs << qMakePair(r.attributes().value("fontId").toInt(),
                                   r.attributes().value("fillId").toInt());
        }
    }

    void readSheet(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString ref;
        Cell cell;
        QString type;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"col") {
                if (r.attributes().value("hidden") == u"1") {
                    for (int c = r.attributes().value("min").toInt();
                         c <= r.attributes().value("max").toInt(); ++c)
                        m_hiddenColumns << c;
                }
            } else if (r.isStartElement() && r.name() == u"c") {
                ref = r.attributes().value("r").toString();
                type = r.attributes().value("t").toString();
                cell = Cell{};
                cell.style = r.attributes().value("s").toInt();
                cell.number = type.isEmpty() || type == "n";
            } else if (r.isStartElement() && r.name() == u"v") {
                const QString v = r.readElementText();
                cell.value = type == "s" ? m_strings.value(v.toInt()) : v;
            } else if (r.isStartElement() && r.name() == u"t") {
                cell.value += r.readElementText();
            } else if (r.isEndElement() && r.name() == u"c") {
                m_cells.insert(ref, cell);
                int digits = 0;
                while (digits < ref.size() && !ref.at(digits).isDigit())
                    ++digits;
                m_lastRow = qMax(m_lastRow, ref.mid(digits).toInt());
            }
        }
    }

    bool m_ok = false;
    QStringList m_strings;
    QList<Font> m_fonts;
    QStringList m_fills;
    QList<QPair<int, int>> m_xfs;
    QHash<QString, Cell> m_cells;
    QList<int> m_hiddenColumns;
    int m_lastRow = 0;
};
