/*
 * Passes file contents through unchanged in binary mode, removes directory trees without reporting
 * failures, and filters captured error text.
 */
#include "run_program.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void removeTree(const std::string& dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string withoutPlaces(const std::string& err) {
    std::string kept;
    bool underError = false;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        const std::string line = err.substr(start, end - start);
        start = end;
        // The flag stays set across skipped lines, so a run of any length goes. "Error: x", "  a",
        // "  b", "ok" keeps the first and last, while an indented line after "ok" would stay.
        if (underError && line.compare(0, 2, "  ") == 0) continue;
        underError = line.compare(0, 7, "Error: ") == 0;
        kept += line;
    }
    return kept;
}
