#ifndef TARVO_TOOLS_TARVO_RUN_RECORDFOLDER_H
#define TARVO_TOOLS_TARVO_RUN_RECORDFOLDER_H

#include <set>
#include <string>
#include <vector>

/// The folder a run is recorded in, held open from its making, so that
/// what the program does to its path cannot redirect tarvo-run's writes.
class RecordFolder {
public:
    /// Makes the folder, or takes an empty one; false with a message.
    bool make(const std::string& path, std::string& problem);
    /// A new private folder under TMPDIR; false with a message.
    bool makeScratch(std::string& problem);
    /// The folder's absolute path.
    const std::string& path() const { return _path; }
    /// After the run: checks every entry, noting what tarvo-run did not
    /// expect in problems, and answers the record files that are sound.
    std::set<std::string> inspect(std::vector<std::string>& problems);
    /// Writes result.json through a new temporary file; false with a message.
    bool writeResult(const std::string& text, std::string& problem);
    /// Reads transcript.txt, never through a link; false when it is not a sound file.
    bool readTranscript(std::string& text) const;
    /// Removes the folder and what it holds (a scratch folder).
    void remove();
    ~RecordFolder();

private:
    std::string _path;
    int _fd = -1;
};

#endif
