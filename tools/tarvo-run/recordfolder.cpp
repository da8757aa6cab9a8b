// The record folder: made by tarvo-run, inspected once every process of the
// run is gone, and written only through O_EXCL | O_NOFOLLOW files renamed into place.
#include "recordfolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the program's side may leave at the top of the folder. result.json is missing on purpose:
// only writeResult makes it, and inspect reports one that is there earlier.
const char* const kRecords[] = {"transcript.txt", "transcript.html", "stdout.txt", "window.png"};

// A file name as it may appear in a message: program-made names can hold anything.
std::string shown(const std::string& name) {
    // Unsigned, because isalnum is undefined for negative values other than EOF.
    for (unsigned char ch : name) {
        if (!std::isalnum(ch) && ch != '-' && ch != '_' && ch != '.') return "an entry with an unusual name";
    }
    return name.size() > 64 ? "an entry with a long name" : name;
}

// Answers "" for a plain file with a single name, otherwise the words for a message. The info must
// come from a call that doesn't follow links, or a symbolic link would pass as its target.
std::string kindOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    // A second hard link means the same content is also reachable under another name, perhaps
    // outside the folder.
    if (info.st_nlink != 1) return "a file with other links";
    return "";
}

bool frameName(const std::string& name) {
    // Four to nine digits and ".png": "0001.png" has 8 characters and passes, "001.png" has 7 and
    // doesn't. Testing the length first also keeps size() - 4 from wrapping round.
    if (name.size() < 8 || name.size() > 13 || name.compare(name.size() - 4, 4, ".png") != 0) return false;
    for (size_t i = 0; i + 4 < name.size(); i++) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

// A temporary file the library leaves when it is killed while writing.
bool leftoverTemporary(const std::string& name) { return name.rfind(".tmp-", 0) == 0; }

// Lists all names before returning, so callers can delete entries while they go through them.
std::vector<std::string> entries(int fd) {
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so it gets a copy and the caller's stays open.
    const int copy = dup(fd);
    DIR* folder = copy >= 0 ? fdopendir(copy) : nullptr;
    if (folder == nullptr) {
        if (copy >= 0) close(copy);
        return names;
    }
    // The copy shares its read position with the original, so without this a second listing would
    // start where the last one ended.
    rewinddir(folder);
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    return names;
}

// Makes each level in turn: "a//b" makes "a/" and then "a/b/". A level that exists already is
// fine; if it isn't a folder, making the next one in it fails.
bool makeParents(const std::string& path) {
    std::string partial = path[0] == '/' ? "/" : "";
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) continue;
        partial += part + "/";
        if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string randomSuffix() {
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes) {}
    std::string suffix;
    // The alphabet has exactly 32 characters, so the low five bits pick one evenly: byte 37 gives
    // index 5, an "f".
    for (unsigned char byte : bytes) suffix += "abcdefghijklmnopqrstuvwxyz012345"[byte & 31];
    return suffix;
}

// Works from open descriptors and never follows a link, so a link to somewhere else is itself
// deleted and its target left alone. A folder is emptied first, because unlinkat removes only
// empty ones.
void removeInside(int fd) {
    for (const std::string& name : entries(fd)) {
        struct stat info;
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            const int inner = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                removeInside(inner);
                close(inner);
            }
            unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            unlinkat(fd, name.c_str(), 0);
        }
    }
}

}  // namespace

bool RecordFolder::make(const std::string& path, std::string& problem) {
    // Trailing slashes go, so "out/run//" becomes "out/run" and the last slash is the one before
    // the name. With a slash at the end, the open below would also follow a link in spite of
    // O_NOFOLLOW.
    std::string parent = path;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const size_t slash = parent.rfind('/');
    // A slash at position 0 means that the parent is the root, which needs no making.
    if (slash != std::string::npos && slash > 0 && !makeParents(parent.substr(0, slash))) {
        problem = "cannot make the folder " + path;
        return false;
    }
    const bool made = mkdir(parent.c_str(), 0755) == 0;
    // Something that exists already may still do; the open below accepts it only if it is a real
    // folder and not a link to one.
    if (!made && errno != EEXIST) {
        problem = "cannot make the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    _fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (_fd < 0) {
        problem = "the record folder " + path + " is not a folder";
        return false;
    }
    if (!made && !entries(_fd).empty()) {
        problem = "the record folder " + path + " is not empty";
        return false;
    }
    char resolved[PATH_MAX];
    // Kept beside the descriptor: the files are reached through _fd, while _path serves messages,
    // the program's settings and the check in inspect.
    _path = realpath(parent.c_str(), resolved) ? resolved : parent;
    if (mkdirat(_fd, "frames", 0755) != 0) {
        problem = "cannot make the folder " + path + "/frames";
        return false;
    }
    return true;
}

bool RecordFolder::makeScratch(std::string& problem) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvo-run-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a scratch folder";
        return false;
    }
    rmdir(pattern.c_str());
    return make(pattern, problem);
}

// Sorts each entry into sound records, whose names are returned, and problems. Names of frames
// come back as "frames/0001.png", the form checkRecords counts. Leftover temporary files are
// deleted without a note.
std::set<std::string> RecordFolder::inspect(std::vector<std::string>& problems) {
    std::set<std::string> sound;
    struct stat held, now;
    // Device and inode together identify a folder, so this tells whether the path still leads to
    // the one opened in make.
    if (fstat(_fd, &held) != 0 || lstat(_path.c_str(), &now) != 0 || held.st_dev != now.st_dev ||
        held.st_ino != now.st_ino) {
        problems.push_back("the record folder was moved or replaced");
    }
    for (const std::string& name : entries(_fd)) {
        struct stat info;
        if (fstatat(_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Only regular files are dropped like this; a folder or link with such a name goes on to
        // be reported as not belonging.
        if (leftoverTemporary(name) && S_ISREG(info.st_mode)) {
            unlinkat(_fd, name.c_str(), 0);
            continue;
        }
        bool record = false;
        for (const char* known : kRecords) record = record || name == known;
        if (record) {
            const std::string kind = kindOf(info);
            if (kind.empty()) {
                sound.insert(name);
            } else {
                problems.push_back(name + " is " + kind);
            }
        } else if (name == "frames" && S_ISDIR(info.st_mode)) {
            const int frames = openat(_fd, "frames", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // If frames can't be opened, the list is empty and no frame counts as sound.
            for (const std::string& frame : frames >= 0 ? entries(frames) : std::vector<std::string>()) {
                struct stat picture;
                if (fstatat(frames, frame.c_str(), &picture, AT_SYMLINK_NOFOLLOW) != 0) continue;
                if (leftoverTemporary(frame) && S_ISREG(picture.st_mode)) {
                    unlinkat(frames, frame.c_str(), 0);
                } else if (frameName(frame) && kindOf(picture).empty()) {
                    sound.insert("frames/" + frame);
                } else {
                    problems.push_back("frames/" + shown(frame) + " is not a picture of the run");
                }
            }
            if (frames >= 0) close(frames);
        } else if (name == "result.json") {
            const std::string kind = kindOf(info);
            problems.push_back("result.json was there before tarvo-run wrote it, as " +
                               (kind.empty() ? std::string("a file") : kind));
        } else {
            problems.push_back(shown(name) + " does not belong in the record folder");
        }
    }
    return sound;
}

// Writes the text under a temporary name and renames it, so result.json appears whole or not at
// all.
bool RecordFolder::writeResult(const std::string& text, std::string& problem) {
    struct stat info;
    if (fstatat(_fd, "result.json", &info, AT_SYMLINK_NOFOLLOW) == 0) {
        // Whatever the program put there goes aside; never written through.
        const std::string aside = ".foreign-result.json-" + randomSuffix();
        // A folder may have contents and can't be unlinked like a file, so it is renamed.
        // Unlinking a symbolic link removes the link and not its target.
        const bool moved = S_ISDIR(info.st_mode) ? renameat(_fd, "result.json", _fd, aside.c_str()) == 0
                                                 : unlinkat(_fd, "result.json", 0) == 0;
        if (!moved) {
            problem = "cannot remove what the program left at result.json";
            return false;
        }
    }
    const std::string temporary = ".tmp-result.json-" + randomSuffix();
    // O_EXCL makes the open fail if the name exists already, even as a link, so the text can only
    // go into a new file.
    const int fd = openat(_fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::string("cannot write result.json: ") + std::strerror(errno);
        return false;
    }
    // A short write counts as a failure too. The close is a statement of its own so that it
    // happens in either case.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = close(fd) == 0;
    if (!written || !closed || renameat(_fd, temporary.c_str(), _fd, "result.json") != 0) {
        unlinkat(_fd, temporary.c_str(), 0);
        problem = "cannot write result.json";
        return false;
    }
    return true;
}

bool RecordFolder::readTranscript(std::string& text) const {
    // O_NONBLOCK keeps the open from hanging if the name is a FIFO without a writer. The fstat
    // below then looks at the very file that was opened, so it can't be exchanged between check
    // and read.
    const int fd = openat(_fd, "transcript.txt", O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    text.clear();
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return true;
}

void RecordFolder::remove() {
    // Lets main call this after a failed makeScratch, when there may be no open folder.
    if (_fd < 0) return;
    removeInside(_fd);
    // Removes the path only if it is empty by now; the descriptor stays open until the destructor.
    rmdir(_path.c_str());
}

// Only closes the descriptor. The folder stays on disk unless remove was called, which is what
// keeps a recording.
RecordFolder::~RecordFolder() {
    if (_fd >= 0) close(_fd);
}
