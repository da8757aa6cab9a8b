// tarvo-run [options] -- PROGRAM [ARGS...]
// Runs a Tarvo program without a display, with scripted input, within
// limits, and records what its console and window showed.

#include "childrun.h"
#include "eventscript.h"
#include "options.h"
#include "recordfolder.h"
#include "reportchannel.h"
#include "resultjson.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// tarvo-run's own failures, as timeout(1) numbers them.
constexpr int kUsageStatus = 125;

// Returns the status so that main can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "tarvo-run: " << message << "\n";
    return kUsageStatus;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    // Inserting an empty file sets the fail bit of content and not of file, so an empty file is
    // read successfully as "".
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

// Falls back to the path as given when realpath can't resolve it.
std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

long lineCount(const std::string& text) {
    long lines = 0;
    for (char ch : text) lines += ch == '\n';
    // A last line without a newline counts too: "a\nb" and "a\nb\n" both have 2 lines, and empty
    // text has 0.
    return lines + (!text.empty() && text.back() != '\n');
}

// Reads the input and events files before anything is started, so that a mistake in them stops the
// run early. On the way it fills bounds with what the scripts can bring about, which runProgram
// hands to the report channel. Options without a file leave their bounds as they were.
bool checkInputs(Options& options, ReportBounds& bounds, std::string& message) {
    std::string text;
    if (!options.inputFile.empty()) {
        if (!readFile(options.inputFile, text)) {
            message = "cannot read input file " + options.inputFile;
            return false;
        }
        bounds.inputLines = lineCount(text);
        // Replaced only after the read, so the message above names the file as the user typed it.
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
        for (const eventscript::Step& step : steps) {
            if (step.kind == eventscript::StepKind::Snapshot) {
                bounds.snapshots.insert(step.name);
                // Counts steps, so a name used twice counts twice. Waits are left out of both
                // counts.
                bounds.snapshotSteps++;
            } else if (step.kind != eventscript::StepKind::Wait) {
                bounds.eventSteps++;
            }
        }
        options.eventsFile = absolute(options.eventsFile);
    }
    return true;
}

// A new private folder under TMPDIR, or "".
std::string scratchFolder(const std::string& stem) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one; otherwise the folder would land in the root.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
    // mkdtemp writes the chosen name over the X's in pattern itself and makes the folder
    // accessible to its owner only.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// std::remove deletes a folder only when it is empty, so the walk has to reach the contents first,
// which FTW_DEPTH in removeTree sees to. A result other than 0 ends the walk.
int removeEntry(const char* path, const struct stat*, int, FTW*) { return std::remove(path); }

// Removes a scratch folder and everything in it.
void removeTree(const std::string& dir) { nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

// Keeps only what the record folder soundly holds; the rest is noted.
void checkRecords(const std::set<std::string>& sound, RunResult& result) {
    // Whether the console was recorded is what the folder holds, whatever the program said.
    result.recorded = sound.count("transcript.txt") > 0;
    // What the program reported counts only as far as the folder bears it out; each claim without
    // its file is withdrawn and noted as a report error.
    if (result.window && sound.count("window.png") == 0) {
        result.window = false;
        result.reportErrors.push_back("a \"window\" line without window.png in the record folder");
    }
    std::vector<std::pair<std::string, std::string>> snapshots;
    for (const auto& snapshot : result.snapshots) {
        if (sound.count(snapshot.second)) {
            snapshots.push_back(snapshot);
        } else {
            result.reportErrors.push_back("a \"snapshot\" line without its picture in the record folder");
        }
    }
    result.snapshots = snapshots;
    long frameFiles = 0;
    // rfind with position 0 matches only at the start, so this counts the names that inspect
    // returned with the "frames/" prefix.
    for (const std::string& name : sound) frameFiles += name.rfind("frames/", 0) == 0;
    // The count is only ever lowered: 10 reported with 8 pictures becomes 8, while 8 reported with
    // 10 pictures stays 8.
    if (result.frames > frameFiles) {
        result.reportErrors.push_back("a \"frames\" count past the pictures in the record folder");
        result.frames = frameFiles;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string message;
    if (!parseOptions(argc, argv, options, message)) return fail(message + "\n" + kUsage);
    if (options.help) {
        std::cout << kUsage << "\n";
        return 0;
    }
    ReportBounds bounds;
    // Comes before the folder is made, so an unreadable input file doesn't leave an empty record
    // folder behind.
    if (!checkInputs(options, bounds, message)) return fail(message);

    // Without --record the transcript goes to standard output.
    const bool keepRecording = !options.recordDir.empty();
    RecordFolder folder;
    if (!(keepRecording ? folder.make(options.recordDir, message) : folder.makeScratch(message))) {
        // Only a scratch folder is cleaned up. One that the user named may have been there before
        // and hold other files, which is one of the reasons make can fail.
        if (!keepRecording) folder.remove();
        return fail(message);
    }
    options.recordDir = folder.path();

    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string scratchRuntime;
    // An empty variable counts as unset. The folder made in its place belongs to this run and is
    // removed after it; an inherited one is only passed on.
    if (runtime == nullptr || *runtime == '\0') {
        scratchRuntime = scratchFolder("tarvo-run-runtime");
        options.runtimeDir = scratchRuntime;
    } else {
        options.runtimeDir = runtime;
    }

    int failureStatus = 0;
    RunResult result = runProgram(options, bounds, message, failureStatus);
    // Can go at once, because runProgram returns only when no process of the run is left to use
    // it.
    if (!scratchRuntime.empty()) removeTree(scratchRuntime);
    if (failureStatus != 0) {
        if (!keepRecording) folder.remove();
        std::cerr << "tarvo-run: " << message << "\n";
        return failureStatus;
    }
    // A run can both time out and hit a limit while it is being stopped; the timeout is the one
    // named then.
    if (result.timedOut) {
        std::cerr << "tarvo-run: " << options.program[0] << " timed out after " << options.limits.timeoutSeconds
                  << " s\n";
    } else if (!result.limit.empty()) {
        std::cerr << "tarvo-run: " << options.program[0] << " was stopped by the " << result.limit << " limit\n";
    }
    // inspect decides which files are sound and fills recordErrors. It has to run before the
    // transcript is read or result.json is written, as it would report a result.json it finds.
    checkRecords(folder.inspect(result.recordErrors), result);
    if (!keepRecording) {
        std::string transcript;
        if (folder.readTranscript(transcript)) std::cout << transcript << std::flush;
        folder.remove();
        // Tampering outweighs the program's own status, which is passed on only for a clean
        // record.
        return result.recordErrors.empty() ? result.status : fail("the record folder was tampered with");
    }
    rmdir((options.recordDir + "/frames").c_str());  // only when empty
    // Written before the record errors are looked at, so the folder gets its result.json even if
    // the run then counts as failed.
    if (!folder.writeResult(resultJson(result), message)) return fail(message);
    if (!result.recordErrors.empty()) {
        std::string problems;
        for (const std::string& problem : result.recordErrors) problems += "\n  " + problem;
        return fail("the record folder " + options.recordDir + " was tampered with:" + problems);
    }
    return result.status;
}
