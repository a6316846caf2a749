// A contact sheet: many pictures shrunk to thumbnails in a grid on one image,
// each labelled with a number (the frame a picture was taken at).
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace contactsheet {

struct Layout {
    int columns = 6;        // thumbnails per row
    int cellWidth = 284;    // thumbnail size in pixels
    int cellHeight = 160;
    int gap = 4;            // space around and between the thumbnails
    bool labels = true;     // the number in the top left corner of each cell
};

struct Picture {
    QImage image;
    long number = -1;       // the label; -1 for none
};

// The sheet's size for a number of pictures: columns x rows cells with the
// gap around each; an empty size for no pictures or an unusable layout.
QSize SheetSize(int count, const Layout& layout);

// Draws the pictures in reading order, each scaled to fit its cell with its
// aspect kept and centred on the sheet's dark background.
QImage MakeSheet(const std::vector<Picture>& pictures, const Layout& layout);

// The number a file name carries: the last run of digits of its base name
// ("frame_000120.png" gives 120), or -1.
long NumberInName(const std::string& path);

// Reads the files, makes the sheet and saves it as PNG. A file that cannot be
// read is named in *error and the sheet is not written.
bool WriteSheet(const std::vector<std::string>& paths, const std::string& out, const Layout& layout,
                std::string* error);

}  // namespace contactsheet
