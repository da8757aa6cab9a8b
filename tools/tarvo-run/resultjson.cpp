/*
 * Turns a finished RunResult into the text of a JSON object. The outcome is not stored but worked
 * out from the timeout, the limit and the signal, in that order. Text fields pass through
 * jsonString, which quotes and escapes them, while numbers and booleans are written directly. The
 * functions keep no state, so equal results give equal text.
 */
#include "resultjson.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The explicit round takes halves away from zero, so 2.5 gives "3"; "%.0f" alone would give "2"
// under the usual rounding to even.
std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::round(value));
    return text;
}

// Signals the kernel sends for a fault in the program's own code.
bool crashSignal(int number) {
    // SIGABRT is here so that a program ended by abort() counts as crashed. Signals outside the
    // list, such as SIGTERM, make the outcome "killed".
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
        if (number == crash) return true;
    }
    return false;
}

std::string stringList(const std::vector<std::string>& items) {
    std::string list;
    // A quoted item holds at least its two quotes, so the list is empty only before the first
    // item, even if that item is empty text.
    for (const std::string& item : items) list += (list.empty() ? "" : ", ") + jsonString(item);
    return "[" + list + "]";
}

// Gives the objects without the surrounding brackets, which resultJson adds; no places gives an
// empty string.
std::string placesJson(const std::vector<Place>& places) {
    std::string json;
    for (const Place& place : places) {
        if (!json.empty()) json += ", ";
        json += "{\"function\": " + jsonString(place.function) + ", \"file\": " + jsonString(place.file) +
                ", \"line\": " + std::to_string(place.line) + "}";
    }
    return json;
}

}  // namespace

std::string signalName(int number) {
    // The abbreviation comes without its prefix, "FPE" for SIGFPE, and is null for a number that
    // has none.
    const char* abbreviation = sigabbrev_np(number);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(number);
}

// The order matters: a run stopped for time or for a limit may also carry a signal, and the cause
// must win over it. "exited" covers any exit status, not just 0.
std::string outcomeOf(const RunResult& result) {
    if (result.timedOut) return "timed out";
    if (!result.limit.empty()) return "killed";
    if (result.signal != 0) return crashSignal(result.signal) ? "crashed" : "killed";
    return "exited";
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // As unsigned char, bytes of 0x80 and above do not turn negative and fall under the control
    // test, so UTF-8 passes through unchanged.
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20 || ch == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", ch);
            out += escape;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

std::string resultJson(const RunResult& r) {
    std::string snapshots;
    for (const auto& [name, file] : r.snapshots) {
        if (!snapshots.empty()) snapshots += ", ";
        snapshots += "{\"name\": " + jsonString(name) + ", \"file\": " + jsonString(file) + "}";
    }
    // Both arguments are worked out before the choice, so signalName also runs for signal 0 and
    // its text is thrown away.
    const auto orNull = [](bool present, const std::string& value) { return present ? value : std::string("null"); };
    std::string json = "{\n";
    json += "  \"outcome\": " + jsonString(outcomeOf(r)) + ",\n";
    json += "  \"status\": " + std::to_string(r.status) + ",\n";
    json += "  \"signal\": " + orNull(r.signal != 0, jsonString(signalName(r.signal))) + ",\n";
    json += "  \"limit\": " + orNull(!r.limit.empty(), jsonString(r.limit)) + ",\n";
    json += "  \"message\": " + orNull(!r.message.empty(), jsonString(r.message)) + ",\n";
    json += "  \"recorded\": " + std::string(r.recorded ? "true" : "false") + ",\n";
    // Zero is a real time on the virtual clock, so only a negative value becomes null.
    json += "  \"virtual_ms\": " + orNull(r.virtualMilliseconds >= 0, milliseconds(r.virtualMilliseconds)) + ",\n";
    json += "  \"reads\": " + std::to_string(r.reads) + ",\n";
    json += "  \"lines_entered\": " + std::to_string(r.linesEntered) + ",\n";
    json += "  \"events\": " + std::to_string(r.events) + ",\n";
    json += "  \"window\": " + std::string(r.window ? "\"window.png\"" : "null") + ",\n";
    json += "  \"frames\": " + std::to_string(r.frames) + ",\n";
    json += "  \"snapshots\": [" + snapshots + "],\n";
    json += "  \"where\": [" + placesJson(r.where) + "],\n";
    json += "  \"isolation\": " + jsonString(r.isolation) + ",\n";
    json += "  \"network\": " + std::string(r.network ? "true" : "false") + ",\n";
    json += "  \"report_errors\": " + stringList(r.reportErrors) + ",\n";
    json += "  \"record_errors\": " + stringList(r.recordErrors) + ",\n";
    // The last field has no comma after it, so a new field belongs above this one.
    json += "  \"wall_ms\": " + milliseconds(r.wallMilliseconds) + "\n";
    json += "}\n";
    return json;
}
