/*
 * Writes a grid or a list into a new one-sheet .xlsx workbook with libxlsxwriter. Both print
 * methods hand a callback to writeSheet, which makes the folder, opens a SheetWriter, places the
 * heading and lets the callback fill the rows below it. The SheetWriter keeps the first error it
 * meets and skips the cell writes after it, so callbacks need no checks of their own. Only
 * finish() puts the workbook at its target path; the caller gets that path, or a null string with
 * the reason in m_error.
 */
#include "core/SpreadsheetExport.h"

#include "core/SafeText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace {

// A text the spreadsheet would read as a number when typed: an optional
// minus, digits without a leading zero (a lone 0 apart), an optional
// fraction, at most 15 digits in all.
bool isPlainNumber(const QString &text, double *value)
{
    // "0.50" and "-12" match; "007", "+5", "1,200" and ".5" do not and stay text, so a code keeps
    // its leading zeros.
    static const QRegularExpression pattern(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!pattern.match(text).hasMatch())
        return false;
    int digits = 0;
    for (QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    // A double holds 15 decimal digits faithfully; a longer number, such as a 16-digit code, would
    // come back changed, so it stays text. Digits after the point count too: "0.25" has three.
    if (digits > 15)
        return false;
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok;
}

} // namespace

// One workbook with one sheet, written to a temporary file beside the target
// and put in its place only when the whole file was written.
class SheetWriter
{
public:
    explicit SheetWriter(const QString &path)
        : m_path(path), m_partPath(path + QStringLiteral(".part"))
    {
        QFile::remove(m_partPath);
        m_workbook = workbook_new(QFile::encodeName(m_partPath).constData());
        if (m_workbook)
            m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        // A failed workbook_new leaves the sheet null as well, so this one test covers both
        // failures.
        if (!m_sheet)
            m_error = QStringLiteral("the spreadsheet could not be started");
    }

    ~SheetWriter()
    {
        // Still set only when finish() never reached workbook_close: the workbook is then freed
        // without being written.
        if (m_workbook)
            lxw_workbook_free(m_workbook);
        // After a successful rename nothing is left under this name; after a failure this clears
        // away the partial file.
        QFile::remove(m_partPath);
    }

    bool ok() const { return m_error.isEmpty(); }

    void write(int row, int col, const QString &text, lxw_format *format = nullptr)
    {
        if (!ok())
            return;
        double number = 0;
        lxw_error result;
        if (isPlainNumber(text, &number))
            result = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), number, format);
        else
            result = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col),
                                            text.toUtf8().constData(), format);
        check(result);
    }

    void writeNumber(int row, int col, double number)
    {
        if (ok())
            check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), number, nullptr));
    }

    void setColumnPixels(int col, int pixels)
    {
        if (!ok())
            return;
        // A width of zero or less hides the column instead of leaving it at the default width.
        lxw_row_col_options hidden = {};
        hidden.hidden = 1;
        check(worksheet_set_column_pixels_opt(m_sheet, lxw_col_t(col), lxw_col_t(col),
                                              uint32_t(qMax(pixels, 0)), nullptr,
                                              pixels > 0 ? nullptr : &hidden));
    }

    // The format of a font size, boldness and background; nullptr when the
    // cell keeps the sheet's own.
    lxw_format *format(double fontSize, bool bold, std::optional<unsigned> background)
    {
        if (!ok() || (fontSize <= 0 && !bold && !background))
            return nullptr;
        // One format is shared by all cells of the same look, rather than one made for each cell.
        // Sizes of zero or less fold into 0, and -1 stands for no background, which no unsigned
        // colour can equal. The workbook owns the formats, so the map's pointers are good only
        // while it is open.
        const auto key = std::make_tuple(fontSize > 0 ? fontSize : 0.0, bold,
                                         background ? qint64(*background) : qint64(-1));
        if (const auto known = m_formats.find(key); known != m_formats.end())
            return known->second;
        lxw_format *f = workbook_add_format(m_workbook);
        if (fontSize > 0)
            format_set_font_size(f, fontSize);
        if (bold)
            format_set_bold(f);
        if (background) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            // Only the low 24 bits are the colour: 0xFFFFC0C0 becomes 0xFFC0C0.
            format_set_bg_color(f, lxw_color_t(*background & 0xFFFFFF));
        }
        m_formats.emplace(key, f);
        return f;
    }

    // Writes the file and puts it in place; false with error() on a failure.
    bool finish()
    {
        if (!ok())
            return false;
        const lxw_error result = workbook_close(m_workbook);
        // workbook_close frees the workbook even when it fails, so the pointer is dropped before
        // the result is looked at; otherwise the destructor would free it twice.
        m_workbook = nullptr;
        if (result != LXW_NO_ERROR) {
            m_error = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
        // rename() replaces an existing file in one step.
        if (std::rename(QFile::encodeName(m_partPath).constData(),
                        QFile::encodeName(m_path).constData())
            != 0) {
            m_error = QStringLiteral("the finished file could not take the place of the old one");
            return false;
        }
        return true;
    }

    const QString &error() const { return m_error; }

private:
    void check(lxw_error result)
    {
        // Later errors do not replace the first, which is the one reported.
        if (result != LXW_NO_ERROR && m_error.isEmpty())
            m_error = QString::fromUtf8(lxw_strerror(result));
    }

    QString m_path;
    QString m_partPath;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QString m_error;
    std::map<std::tuple<double, bool, qint64>, lxw_format *> m_formats;
};

QString SpreadsheetExport::folder() const
{
    return QDir(m_appFolder).filePath(QStringLiteral("Excel Files"));
}

QString SpreadsheetExport::writeSheet(
    QString &fileName, const QString &heading, int stFrmRow,
    const std::function<void(SheetWriter &sheet, int headerRow)> &body)
{
    m_error.clear();
    // The caller's own string gains the extension, even when the export then fails, so each call
    // expects a bare name.
    fileName += QStringLiteral(".xlsx");
    const QString path = QDir(folder()).filePath(fileName);
    if (!QDir().mkpath(folder())) {
        m_error = QStringLiteral("The folder \"%1\" could not be made, so the spreadsheet was "
                                 "not written.")
                      .arg(QDir::toNativeSeparators(folder()));
        return QString();
    }
    // stFrmRow counts from 1: with 3, the heading goes to row index 2, the column headers to 3 and
    // the data from 4. A blank heading still leaves its row empty.
    SheetWriter sheet(path);
    // Rows of the sheet from 0 here.
    const int headingRow = qMax(stFrmRow, 1) - 1;
    if (!trimBlanks(heading).isEmpty())
        sheet.write(headingRow, 0, heading);
    body(sheet, headingRow + 1);
    if (sheet.finish())
        return path;
    m_error = QStringLiteral("The spreadsheet \"%1\" could not be written: %2.")
                  .arg(QDir::toNativeSeparators(path), sheet.error());
    return QString();
}

QString SpreadsheetExport::printFLEXinExcel(QString &fileName, const Grid &grid,
                                            const QString &heading, int stFrmRow, int stFrmCol)
{
    return writeSheet(fileName, heading, stFrmRow, [&](SheetWriter &sheet, int headerRow) {
        // Here stFrmCol counts from 0: with 2, grid columns 0 and 1 are left out and column 2
        // lands in the sheet's first column.
        const int firstCol = qMax(stFrmCol, 0);
        for (int c = firstCol; c < grid.headers.size(); ++c)
            sheet.write(headerRow, c - firstCol, grid.headers.at(c));
        for (int r = 0; r < grid.rows.size(); ++r) {
            const QList<Cell> &row = grid.rows.at(r);
            // Bounded by the row's own length, so rows may be shorter or longer than the headers.
            for (int c = firstCol; c < row.size(); ++c) {
                const Cell &cell = row.at(c);
                sheet.write(headerRow + 1 + r, c - firstCol, cell.text,
                            sheet.format(cell.fontSize, cell.bold, cell.background));
            }
        }
    });
}

QString SpreadsheetExport::printListViewExcel(QString &fileName, const List &list,
                                              const QString &heading, int stFrmRow, int stFrmCol)
{
    return writeSheet(fileName, heading, stFrmRow, [&](SheetWriter &sheet, int headerRow) {
        // Positions count from 1; columns of the list from 0.
        const int firstCol = qMax(stFrmCol, 1) - 1;
        lxw_format *headerFormat = sheet.format(10, true, std::nullopt);
        for (int c = firstCol; c < list.headers.size(); ++c) {
            sheet.write(headerRow, c - firstCol, list.headers.at(c), headerFormat);
            if (c < list.widths.size())
                sheet.setColumnPixels(c - firstCol, list.widths.at(c));
        }
        for (int r = 0; r < list.rows.size(); ++r) {
            const QStringList &row = list.rows.at(r);
            // The running number takes the place of the row's text in the first exported column.
            sheet.writeNumber(headerRow + 1 + r, 0, r + 1);
            // With stFrmCol 2, firstCol is 1, so list column 2 goes to sheet column 1, under its
            // own header.
            const int firstSubItem = firstCol + 1;
            for (int c = firstSubItem; c < list.headers.size() && c < row.size(); ++c)
                sheet.write(headerRow + 1 + r, 1 + c - firstSubItem, row.at(c));
        }
    });
}
