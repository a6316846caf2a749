// Running the headless match runner from a test: where the runner and the
// sample data lie, running it with arguments and reading its output, and
// its "result: NAME VALUE" lines.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace runner_harness {

// The build tree of the running test (tests/tools/<exe> inside it).
inline std::string BuildDir()
{
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return ".";
    std::string dir(self, (size_t)n);
    for (int up = 0; up < 3; ++up)
        dir = dir.substr(0, dir.rfind('/'));
    return dir;
}

// The runner lies in the build tree's tools folder; TOLVANE_MATCH_RUNNER
// names it otherwise.
inline std::string RunnerPath()
{
    if (const char* env = std::getenv("TOLVANE_MATCH_RUNNER"))
        return env;
    return BuildDir() + "/tools/tolvane_match";
}

// The sample data: TOLVANE_DATA_DIR, else the build tree's data folder.
inline std::string DataDir()
{
    if (const char* env = std::getenv("TOLVANE_DATA_DIR"))
        if (env[0])
            return env;
    return BuildDir() + "/data/";
}

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs a shell command line and collects its standard output and exit status.
inline RunResult RunCommandLine(const std::string& cmd)
{
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, got);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs the runner with args on the sample data; with keepErrors its
// standard error is read with the output, else it is dropped.
inline RunResult RunRunner(const std::string& args, bool keepErrors = false)
{
    return RunCommandLine("TOLVANE_DATA_DIR='" + DataDir() + "' " + RunnerPath() + " " + args +
                          (keepErrors ? " 2>&1" : " 2>/dev/null"));
}

// The modification time and size of a file, as text ("-" when it is missing).
inline std::string FileStamp(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return "-";
    return std::to_string((long long)st.st_mtim.tv_sec) + "." + std::to_string((long long)st.st_mtim.tv_nsec) + ":" +
           std::to_string((long long)st.st_size);
}

// RunRunner for the whole matches that several test programs of one suite
// read (each test of a suite runs in a process of its own): the first
// process plays them and keeps the output in the build tree's scratch area,
// the others read it. The kept output belongs to one runner binary and one
// sample data directory, and is played again when either changes. A lock
// file makes processes started together wait for the first one.
inline RunResult SharedRunRunner(const std::string& args)
{
    const std::string dir = BuildDir() + "/testtmp/runner-shared";
    mkdir((BuildDir() + "/testtmp").c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    const std::string data = DataDir();
    const std::string key = args + "|" + RunnerPath() + "|" + FileStamp(RunnerPath()) + "|" + data + "|" +
                            FileStamp(data + "res.pak") + "|" + FileStamp(data + "res_db.pak");
    const std::string base = dir + "/" + std::to_string(std::hash<std::string>{}(key));
    const int lock = open((base + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    RunResult r;
    bool have = false;
    {
        std::ifstream in(base + ".out", std::ios::binary);
        std::string keyLine, statusLine;
        if (in && std::getline(in, keyLine) && keyLine == key && std::getline(in, statusLine)) {
            r.status = std::atoi(statusLine.c_str());
            r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            have = true;
        }
    }
    if (!have) {
        r = RunRunner(args);
        const std::string tmp = base + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << key << "\n" << r.status << "\n" << r.out;
        }
        std::rename(tmp.c_str(), (base + ".out").c_str());
    }
    if (lock >= 0)
        close(lock);
    return r;
}

inline std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> lines;
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// "result: NAME VALUE" lines by name.
inline std::map<std::string, std::string> Results(const std::string& out)
{
    std::map<std::string, std::string> r;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("result: ", 0) != 0)
            continue;
        const std::string rest = line.substr(8);
        const size_t sp = rest.find(' ');
        if (sp != std::string::npos)
            r[rest.substr(0, sp)] = rest.substr(sp + 1);
    }
    return r;
}

// A numeric result, -1 when it is missing.
inline int Count(const std::map<std::string, std::string>& r, const char* key)
{
    auto it = r.find(key);
    return it == r.end() ? -1 : std::atoi(it->second.c_str());
}

// The two numbers of a statistics row "  NAME home away"; false when the
// row is missing.
inline bool StatRow(const std::string& out, const std::string& name, int& home, int& away)
{
    for (const std::string& line : Lines(out)) {
        if (line.rfind("  " + name + " ", 0) != 0)
            continue;
        return std::sscanf(line.c_str() + 2 + name.size(), "%d %d", &home, &away) == 2;
    }
    return false;
}

}  // namespace runner_harness
