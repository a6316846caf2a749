// tolvane_contactsheet: puts PNG pictures side by side on one contact sheet.
// Usage: tolvane_contactsheet [--columns N] [--cell WxH] [--no-labels]
//        -o sheet.png picture.png...
// The pictures are drawn in the order given, labelled with the number in
// their file names (the frame numbers of the game's periodic debug shots).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/contactsheet/ContactSheet.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: tolvane_contactsheet [--columns N] [--cell WxH] [--no-labels] -o sheet.png "
                 "picture.png...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    contactsheet::Layout layout;
    std::string out;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--columns" && i + 1 < argc) {
            layout.columns = std::atoi(argv[++i]);
        } else if (a == "--cell" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &layout.cellWidth, &layout.cellHeight) != 2)
                return Usage();
        } else if (a == "--no-labels") {
            layout.labels = false;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            paths.push_back(a);
        }
    }
    if (out.empty() || paths.empty())
        return Usage();
    std::string error;
    if (!contactsheet::WriteSheet(paths, out, layout, &error)) {
        std::fprintf(stderr, "tolvane_contactsheet: %s\n", error.c_str());
        return 1;
    }
    const QSize size = contactsheet::SheetSize((int)paths.size(), layout);
    std::printf("contact sheet %s: %zu pictures, %dx%d\n", out.c_str(), paths.size(), size.width(), size.height());
    return 0;
}
