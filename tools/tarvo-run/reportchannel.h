#ifndef TARVO_TOOLS_TARVO_RUN_REPORTCHANNEL_H
#define TARVO_TOOLS_TARVO_RUN_REPORTCHANNEL_H

#include "resultjson.h"

#include <map>
#include <set>
#include <string>

/// What tarvo-run knows a true report can claim.
struct ReportBounds {
    long inputLines = 0;              // lines in the input file
    long eventSteps = 0;              // steps that are not waits or snapshots
    std::set<std::string> snapshots;  // names of the script's snapshot steps
    long snapshotSteps = 0;
};

/// The socket on which the program's side reports, one packet a line, each
/// line starting with the run's key. Lines are checked before they count.
class ReportChannel {
public:
    /// Makes the socket pair and the key, and sends the key to the program's end.
    bool open(const ReportBounds& bounds);
    /// The descriptor the program inherits.
    int programEnd() const { return _program; }
    /// Closes tarvo-run's copy of the program's end once the program has it.
    void closeProgramEnd();
    /// tarvo-run's end, to poll.
    int fd() const { return _ours; }
    /// Takes in what is waiting, a bounded amount at a time; false once the channel is closed.
    bool readSome(RunResult& result);
    /// Adds the notes on dropped lines to the result.
    void finish(RunResult& result);
    ~ReportChannel();

private:
    void take(const std::string& line, RunResult& result);
    void drop(const std::string& why);

    ReportBounds _bounds;
    std::string _key;
    int _ours = -1;
    int _program = -1;
    long long _bytes = 0;
    bool _flooded = false;
    std::map<std::string, long> _dropped;  // why, how often
};

/// Whether text is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool validUtf8(const std::string& text);

#endif
