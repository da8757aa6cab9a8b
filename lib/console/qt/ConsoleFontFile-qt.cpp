// The console font file: read at start-up, its point size rewritten by zooming.
#include "ConsoleFontFile-qt.h"

#include "os/ospaths.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string consoleFontFilePath() {
    const std::string home = os::homeFolder();
    if (home.empty()) return std::string();
    return home + "/.consoleFont";
}

void writeConsoleFontPointSize(int pointSize) {
    const std::string path = consoleFontFilePath();
    if (path.empty()) return;
    std::string first;
    std::string rest;
    {
        std::ifstream in(path);
        if (in && std::getline(in, first)) {
            std::ostringstream others;
            others << in.rdbuf();
            rest = others.str();
        }
    }
    // The size is the number after the first hyphen; a line without one gets a name of its own.
    const size_t hyphen = first.find('-');
    std::string line;
    if (hyphen == std::string::npos || hyphen == 0) {
        line = "Monospace-" + std::to_string(pointSize);
    } else {
        size_t end = hyphen + 1;
        while (end < first.size() && (first[end] == ' ' || first[end] == '+' || first[end] == '-')) end++;
        while (end < first.size() && first[end] >= '0' && first[end] <= '9') end++;
        line = first.substr(0, hyphen + 1) + std::to_string(pointSize) + first.substr(end);
    }
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << line << '\n' << rest;
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return;
        }
    }
    std::rename(temporary.c_str(), path.c_str());
}
