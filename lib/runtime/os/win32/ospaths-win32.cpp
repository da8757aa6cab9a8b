/*
 * Finds the program's path and the user's profile folder as wide strings and returns them in
 * UTF-8, or empty when not found.
 */
#include "os/ospaths.h"

#include <cstdlib>
#include <windows.h>

namespace os {

namespace {

std::string utf8(const wchar_t* text, int length) {
    // The first call only measures. Since length is explicit, no terminator is counted in size.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &result[0], size, nullptr, nullptr);
    return result;
}

}  // namespace

std::string executablePath() {
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    // A length equal to the buffer's size means that the path was cut off.
    if (length == 0 || length >= sizeof path / sizeof path[0]) return std::string();
    return utf8(path, static_cast<int>(length));
}

std::string homeFolder() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile == nullptr || profile[0] == L'\0') return std::string();
    return utf8(profile, static_cast<int>(wcslen(profile)));
}

}  // namespace os
