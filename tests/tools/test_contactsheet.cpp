// The contact sheet tool: pictures in a grid of thumbnails, each cell holding
// its own picture, labelled with the frame number of its file name.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/contactsheet/ContactSheet.h"

namespace {

std::string TmpDir()
{
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    return std::string(tmp && *tmp ? tmp : "/tmp");
}

// The colour in the middle of cell i (the label sits in the top left corner).
QColor CellCentre(const QImage& sheet, const contactsheet::Layout& l, int i)
{
    const int x = l.gap + (i % l.columns) * (l.cellWidth + l.gap) + l.cellWidth / 2;
    const int y = l.gap + (i / l.columns) * (l.cellHeight + l.gap) + l.cellHeight / 2;
    return sheet.pixelColor(x, y);
}

TEST(ContactSheetTest, ThreePicturesMakeOneSheetWithEachColourInItsCell)
{
    const std::string dir = TmpDir();
    const QColor colours[3] = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200)};
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        QImage img(64, 36, QImage::Format_RGB32);
        img.fill(colours[i]);
        const std::string path = dir + "/sheet_in_frame_" + std::to_string(30 * (i + 1)) + ".png";
        ASSERT_TRUE(img.save(QString::fromStdString(path)));
        paths.push_back(path);
    }
    contactsheet::Layout layout;
    layout.columns = 2;
    layout.cellWidth = 96;
    layout.cellHeight = 54;
    const std::string out = dir + "/sheet_out.png";
    std::remove(out.c_str());
    std::string error;
    ASSERT_TRUE(contactsheet::WriteSheet(paths, out, layout, &error)) << error;

    QImage sheet(QString::fromStdString(out));
    ASSERT_FALSE(sheet.isNull());
    // Two columns, two rows, the gap around every cell.
    EXPECT_EQ(sheet.width(), 2 * (96 + 4) + 4);
    EXPECT_EQ(sheet.height(), 2 * (54 + 4) + 4);
    for (int i = 0; i < 3; ++i) {
        const QColor c = CellCentre(sheet, layout, i);
        EXPECT_NEAR(c.red(), colours[i].red(), 3) << "cell " << i;
        EXPECT_NEAR(c.green(), colours[i].green(), 3) << "cell " << i;
        EXPECT_NEAR(c.blue(), colours[i].blue(), 3) << "cell " << i;
    }
    // The fourth cell stays the background; the labels are drawn in white.
    const QColor empty = CellCentre(sheet, layout, 3);
    EXPECT_LT(empty.red(), 40);
    bool white = false;
    for (int y = 4; y < 4 + 14 && !white; ++y)
        for (int x = 4; x < 4 + 40 && !white; ++x)
            white = sheet.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white) << "no frame label in the first cell";
}

TEST(ContactSheetTest, SizesAndRefusals)
{
    contactsheet::Layout l;  // 6 columns of 284 x 160
    struct Case {
        int count;
        int w, h;
    };
    for (const Case& c : {Case{1, 292, 168}, Case{6, 6 * 288 + 4, 168}, Case{7, 6 * 288 + 4, 2 * 164 + 4},
                          Case{0, 0, 0}}) {
        const QSize s = contactsheet::SheetSize(c.count, l);
        EXPECT_EQ(s.isEmpty() ? 0 : s.width(), c.w) << c.count;
        EXPECT_EQ(s.isEmpty() ? 0 : s.height(), c.h) << c.count;
    }
    contactsheet::Layout bad;
    bad.columns = 0;
    EXPECT_TRUE(contactsheet::SheetSize(3, bad).isEmpty());
    // Far too many rows for one image.
    EXPECT_TRUE(contactsheet::SheetSize(100000, l).isEmpty());

    std::string error;
    EXPECT_FALSE(contactsheet::WriteSheet({TmpDir() + "/no_such_picture.png"}, TmpDir() + "/x.png", l, &error));
    EXPECT_NE(error.find("no_such_picture"), std::string::npos) << error;
    EXPECT_FALSE(contactsheet::WriteSheet({}, TmpDir() + "/x.png", l, &error));
}

TEST(ContactSheetTest, NumberInName)
{
    struct Case {
        const char* path;
        long number;
    };
    for (const Case& c : {Case{"/a/b7/frame_000120.png", 120}, Case{"shot.png", -1}, Case{"x12_y34.png", 34},
                          Case{"/d/frame_0.png", 0}}) {
        EXPECT_EQ(contactsheet::NumberInName(c.path), c.number) << c.path;
    }
}

}  // namespace
