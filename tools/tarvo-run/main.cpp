// tarvo-run [--input FILE] [--events FILE] [--record DIR] [--frames] [--virtual-clock]
//           [--timeout SECONDS] -- PROGRAM [ARGS...]
// Runs a Tarvo program without a display, with scripted input, and records
// what its console and window showed.

#include "childrun.h"
#include "eventscript.h"
#include "options.h"
#include "resultjson.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// tarvo-run's own failures, as timeout(1) numbers them.
constexpr int kUsageStatus = 125;

int fail(const std::string& message) {
    std::cerr << "tarvo-run: " << message << "\n";
    return kUsageStatus;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool makeFolders(const std::string& path) {
    std::string partial;
    std::stringstream parts(path);
    if (!path.empty() && path[0] == '/') partial = "/";
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) continue;
        partial += part + "/";
        if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes what an earlier run recorded here, so that nothing stale is left.
void clearRecording(const std::string& dir) {
    for (const char* name : {"transcript.txt", "transcript.html", "window.png", "result.json"}) {
        std::remove((dir + "/" + name).c_str());
    }
    const std::string frames = dir + "/frames";
    if (DIR* folder = opendir(frames.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.size() == 8 && name.compare(4, 4, ".png") == 0) std::remove((frames + "/" + name).c_str());
        }
        closedir(folder);
    }
}

bool checkInputs(Options& options, std::string& message) {
    std::string text;
    if (!options.inputFile.empty()) {
        if (!readFile(options.inputFile, text)) {
            message = "cannot read input file " + options.inputFile;
            return false;
        }
        options.inputFile = absolute(options.inputFile);
    }
    if (!options.eventsFile.empty()) {
        std::vector<eventscript::Step> steps;
        std::string problem;
        if (!readFile(options.eventsFile, text)) {
            message = "cannot read events file " + options.eventsFile;
            return false;
        }
        if (!eventscript::parse(text, steps, problem)) {
            message = options.eventsFile + ": " + problem;
            return false;
        }
        options.eventsFile = absolute(options.eventsFile);
    }
    return true;
}

// A new private folder under TMPDIR, or "".
std::string scratchFolder(const std::string& stem) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

int removeEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }

// Removes a scratch folder and everything in it.
void removeTree(const std::string& dir) { nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string message;
    if (!parseOptions(argc, argv, options, message)) return fail(message + "\n" + kUsage);
    if (!checkInputs(options, message)) return fail(message);

    // Without --record the transcript goes to standard output.
    const bool keepRecording = !options.recordDir.empty();
    if (!keepRecording) {
        options.recordDir = scratchFolder("tarvo-run");
        if (options.recordDir.empty()) return fail("cannot make a scratch folder");
    }
    if (!makeFolders(options.recordDir + "/frames")) return fail("cannot make the folder " + options.recordDir);
    options.recordDir = absolute(options.recordDir);
    clearRecording(options.recordDir);

    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string scratchRuntime;
    if (runtime == nullptr || *runtime == '\0') {
        scratchRuntime = scratchFolder("tarvo-run-runtime");
        options.runtimeDir = scratchRuntime;
    } else {
        options.runtimeDir = runtime;
    }

    int execError = 0;
    RunResult result = runProgram(options, execError);
    if (!scratchRuntime.empty()) removeTree(scratchRuntime);
    if (execError != 0) {
        if (!keepRecording) removeTree(options.recordDir);
        std::cerr << "tarvo-run: cannot run " << options.program[0] << ": " << std::strerror(execError) << "\n";
        return execError == ENOENT ? 127 : 126;
    }
    if (result.timedOut) {
        std::cerr << "tarvo-run: " << options.program[0] << " timed out after " << options.timeoutSeconds << " s\n";
    }
    if (keepRecording) {
        std::ofstream(options.recordDir + "/result.json", std::ios::binary) << resultJson(result);
        rmdir((options.recordDir + "/frames").c_str());  // only when empty
    } else {
        std::string transcript;
        if (readFile(options.recordDir + "/transcript.txt", transcript)) std::cout << transcript << std::flush;
        removeTree(options.recordDir);
    }
    return result.status;
}
