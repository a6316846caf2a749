/*
 * Turns a list of picture files into one PNG grid of thumbnails. WriteSheet drives the work: it
 * loads each file, takes the label from the file name through NumberInName, and passes the loaded
 * pictures to MakeSheet, whose result it saves. MakeSheet gets its dimensions from SheetSize, so
 * an empty size there becomes a null image and then a failed write. Labels are drawn from a
 * built-in pixel font, so no font is needed.
 */
#include "tools/contactsheet/ContactSheet.h"

#include <QPainter>

#include <cstdint>

namespace contactsheet {

namespace {

// Digits 0-9 in a 3x5 pixel font, one row per entry, bit 2 the left column.
const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kDot = 2;  // screen pixels per font pixel

// Writes the number at (x, y) in white on a black box, so that it reads on any
// picture.
void DrawNumber(QPainter& p, int x, int y, long number)
{
    const std::string text = std::to_string(number);
    // Each digit takes four font pixels, three for the glyph and one of spacing, plus one for the
    // left margin: "120" gives 3 * 8 + 2 = 26 screen pixels.
    const int w = (int)text.size() * 4 * kDot + kDot;
    p.fillRect(x, y, w, 7 * kDot, Qt::black);
    int cx = x + kDot;
    for (char c : text) {
        const int d = c - '0';
        if (d >= 0 && d <= 9) {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (kDigits[d][row] & (4 >> col))
                        p.fillRect(cx + col * kDot, y + kDot + row * kDot, kDot, kDot, Qt::white);
        }
        cx += 4 * kDot;
    }
}

bool Usable(const Layout& l)
{
    // The column count must be positive because SheetSize and MakeSheet divide by it.
    return l.columns > 0 && l.columns <= 64 && l.cellWidth > 0 && l.cellWidth <= 4096 && l.cellHeight > 0 &&
           l.cellHeight <= 4096 && l.gap >= 0 && l.gap <= 256;
}

}  // namespace

QSize SheetSize(int count, const Layout& layout)
{
    if (count <= 0 || !Usable(layout))
        return QSize();
    const int columns = count < layout.columns ? count : layout.columns;
    // Rounds up so that a part-filled last row still counts: 7 pictures in 6 columns need 2 rows.
    const int rows = (count + layout.columns - 1) / layout.columns;
    const long w = (long)columns * (layout.cellWidth + layout.gap) + layout.gap;
    const long h = (long)rows * (layout.cellHeight + layout.gap) + layout.gap;
    // QImage refuses sizes beyond 32767 on a side; so do we.
    if (w > 32767 || h > 32767)
        return QSize();
    return QSize((int)w, (int)h);
}

QImage MakeSheet(const std::vector<Picture>& pictures, const Layout& layout)
{
    const QSize size = SheetSize((int)pictures.size(), layout);
    if (size.isEmpty())
        return QImage();
    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(QColor(24, 24, 24));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Picture 7 in the default layout lands in column 1, row 1, so its cell starts at (4 +
        // 288, 4 + 164) = (292, 168).
        const int cx = layout.gap + (int)(i % layout.columns) * (layout.cellWidth + layout.gap);
        const int cy = layout.gap + (int)(i / layout.columns) * (layout.cellHeight + layout.gap);
        const QImage& img = pictures[i].image;
        if (!img.isNull()) {
            // Small pictures are enlarged too: a 100x100 one becomes 160x160 in a 284x160 cell and
            // is shifted right by 62.
            const QImage thumb = img.scaled(layout.cellWidth, layout.cellHeight, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
            p.drawImage(cx + (layout.cellWidth - thumb.width()) / 2, cy + (layout.cellHeight - thumb.height()) / 2,
                        thumb);
        }
        // Drawn after the picture so that the label stays on top.
        if (layout.labels && pictures[i].number >= 0)
            DrawNumber(p, cx, cy, pictures[i].number);
    }
    p.end();
    return sheet;
}

long NumberInName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    long number = -1;
    // Each later run of digits replaces the earlier one, so "cam2_000120.png" gives 120.
    for (size_t i = 0; i < base.size();) {
        if (base[i] >= '0' && base[i] <= '9') {
            long n = 0;
            size_t j = i;
            // Nine digits at most: a longer run is not a frame number.
            while (j < base.size() && base[j] >= '0' && base[j] <= '9' && j - i < 9)
                n = n * 10 + (base[j++] - '0');
            number = n;
            // Skips the rest of a long run, which would otherwise be read as a new number:
            // "1234567890" gives 123456789, not 0.
            while (j < base.size() && base[j] >= '0' && base[j] <= '9')
                ++j;
            i = j;
        } else {
            ++i;
        }
    }
    return number;
}

bool WriteSheet(const std::vector<std::string>& paths, const std::string& out, const Layout& layout,
                std::string* error)
{
    std::vector<Picture> pictures;
    pictures.reserve(paths.size());
    for (const std::string& path : paths) {
        Picture pic;
        // The first unreadable file ends the work before anything is written.
        if (!pic.image.load(QString::fromStdString(path))) {
            if (error)
                *error = "cannot read the picture " + path;
            return false;
        }
        pic.number = NumberInName(path);
        pictures.push_back(std::move(pic));
    }
    const QImage sheet = MakeSheet(pictures, layout);
    if (sheet.isNull()) {
        if (error)
            *error = pictures.empty() ? "no pictures" : "the sheet would be too large";
        return false;
    }
    // The format is fixed, so the output is PNG whatever extension the name has.
    if (!sheet.save(QString::fromStdString(out), "PNG")) {
        if (error)
            *error = "cannot write " + out;
        return false;
    }
    return true;
}

}  // namespace contactsheet
