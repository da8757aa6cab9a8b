#include "resultjson.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

std::string signalName(int number) {
    const char* abbreviation = sigabbrev_np(number);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(number);
}

std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::round(value));
    return text;
}

std::string outcome(const RunResult& result) {
    if (result.timedOut) return "timed out";
    if (result.signal != 0) return "killed by " + signalName(result.signal);
    return "exited";
}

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

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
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
    std::string json = "{\n";
    json += "  \"outcome\": " + jsonString(outcome(r)) + ",\n";
    json += "  \"status\": " + std::to_string(r.status) + ",\n";
    json += "  \"signal\": " + (r.signal ? jsonString(signalName(r.signal)) : std::string("null")) + ",\n";
    json += "  \"message\": " + (r.message.empty() ? std::string("null") : jsonString(r.message)) + ",\n";
    json += "  \"recorded\": " + std::string(r.recorded ? "true" : "false") + ",\n";
    json +=
        "  \"virtual_ms\": " + (r.virtualMilliseconds < 0 ? std::string("null") : milliseconds(r.virtualMilliseconds)) +
        ",\n";
    json += "  \"reads\": " + std::to_string(r.reads) + ",\n";
    json += "  \"lines_entered\": " + std::to_string(r.linesEntered) + ",\n";
    json += "  \"events\": " + std::to_string(r.events) + ",\n";
    json += "  \"window\": " + std::string(r.window ? "\"window.png\"" : "null") + ",\n";
    json += "  \"frames\": " + std::to_string(r.frames) + ",\n";
    json += "  \"snapshots\": [" + snapshots + "],\n";
    json += "  \"where\": [" + placesJson(r.where) + "],\n";
    json += "  \"wall_ms\": " + milliseconds(r.wallMilliseconds) + "\n";
    json += "}\n";
    return json;
}
