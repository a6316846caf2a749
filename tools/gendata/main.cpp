// tolvane_gendata: writes the complete sample data directory the game reads.
//   tolvane_gendata --out DIR [--source SRCDIR]
//   tolvane_gendata --name-tables FILE | --check-name-tables FILE
//     write the commentary's name tables (SoundNameTables.cpp) from the
//     generated names, or check that FILE holds what they make
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/gendata/TeamNames.h"

namespace gendata {

// Each prefix that ends at a slash is created in turn, then the whole path, so a parent exists
// before its child: "a/b/" makes "a/" and then "a/b/". A leading slash is not tried on its own
// unless it is the whole path. EEXIST counts as success, and after a false return errno still
// holds the mkdir error that the callers print.
static bool MakeDirs(const std::string& path) {
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        cur += path[i];
        if ((path[i] == '/' && i > 0) || i + 1 == path.size()) {
            if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

namespace {
struct Step {
    const char* name;
    int order;
    StepFn fn;
};
// The list is a static inside the function, so it is built on first use. Registrars are static
// objects in other source files and may be constructed before anything in this one.
std::vector<Step>& Steps() {
    static std::vector<Step> steps;
    return steps;
}
}  // namespace

StepRegistrar::StepRegistrar(const char* name, int order, StepFn fn) {
    Steps().push_back({name, order, fn});
}

bool GenContext::WriteFile(const std::string& relPath, const std::vector<uint8_t>& bytes) const {
    std::string path = outDir + relPath;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeDirs(path.substr(0, slash + 1))) {
        std::fprintf(stderr, "gendata: cannot create folder for %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // The bytes go to a temporary name first and are renamed at the end, so a failed write leaves
    // an earlier file at the final path as it was.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "gendata: cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands on the left so that it runs even after a short fwrite; buffered data may fail
    // to reach the disk only at this point.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "gendata: cannot write %s\n", path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace gendata

int main(int argc, char** argv) {
    gendata::GenContext ctx;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            ctx.outDir = argv[++i];
        } else if (a == "--source" && i + 1 < argc) {
            ctx.sourceDir = argv[++i];
        } else if ((a == "--name-tables" || a == "--check-name-tables") && i + 1 < argc) {
            // This option ends the program at once with the command's own result, so no sample
            // data is written.
            return gendata::NameTablesCommand(a == "--name-tables" ? "write" : "check", argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: tolvane_gendata --out DIR [--source SRCDIR]\n");
            return 2;
        }
    }
    if (ctx.outDir.empty()) {
        std::fprintf(stderr, "usage: tolvane_gendata --out DIR [--source SRCDIR]\n");
        return 2;
    }
    // Paths are formed by plain concatenation here and in WriteFile, so the slash has to be there
    // before any step runs.
    if (ctx.outDir.back() != '/') ctx.outDir += '/';
    if (!ctx.sourceDir.empty() && ctx.sourceDir.back() != '/') ctx.sourceDir += '/';
    if (!gendata::MakeDirs(ctx.outDir)) {
        std::fprintf(stderr, "gendata: cannot create %s: %s\n", ctx.outDir.c_str(), std::strerror(errno));
        return 1;
    }

    std::vector<gendata::Step> steps = gendata::Steps();
    // Registration order across source files is not fixed by the language, so the order number
    // decides. Steps with equal numbers keep the order in which they registered.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const gendata::Step& a, const gendata::Step& b) { return a.order < b.order; });
    for (const auto& s : steps) {
        if (!s.fn(ctx)) {
            std::fprintf(stderr, "gendata: step '%s' failed\n", s.name);
            return 1;
        }
    }

    std::string err;
    // Both packs are written only after every step has succeeded, and a failure of the first skips
    // the second.
    if (!ctx.res.Write(ctx.outDir + "res.pak", tools::kPakZlib, &err) ||
        !ctx.db.Write(ctx.outDir + "res_db.pak", tools::kPakZlib, &err)) {
        std::fprintf(stderr, "gendata: %s\n", err.c_str());
        return 1;
    }
    std::printf("gendata: wrote %s (res.pak: %zu records, res_db.pak: %zu records)\n",
                ctx.outDir.c_str(), ctx.res.Count(), ctx.db.Count());
    return 0;
}
