// Naming a call chain with elfutils: the modules come from the process's own
// map, functions and lines from DWARF, with inlined calls as places of their own.
#include "placeframes.h"

#include "os/ospaths.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <dwarf.h>
#include <elfutils/libdwfl.h>
#include <memory>
#include <unistd.h>

#ifndef TARVO_LIBRARY_SOURCE_DIR
// Stands in when the build names no library folder; inLibrary then has to rely on its other tests.
#define TARVO_LIBRARY_SOURCE_DIR "/nonexistent/"
#endif

namespace {

// Null gives "", and a name that does not demangle, such as main, comes back as it stands.
// __cxa_demangle allocates its result with malloc, so the unique_ptr must release it with free,
// not delete.
std::string demangled(const char* name) {
    if (name == nullptr) return "";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Code without line information (the C++ library, test frameworks) counts as the library's.
bool inLibrary(const std::string& path) {
    return path.empty() || startsWith(path, TARVO_LIBRARY_SOURCE_DIR) ||
           path.find("/include/tarvo/") != std::string::npos || startsWith(path, "/usr/include/") ||
           startsWith(path, "/usr/lib/");
}

// elfutils' entries, loaded in the child that names the places: linking
// libdw would cost every program's start-up.
struct Dw {
    // The types come from the elfutils headers through decltype, which does not evaluate its
    // operand, so no entry becomes a link-time reference to libdw.
    decltype(&::dwfl_begin) dwfl_begin = nullptr;
    decltype(&::dwfl_end) dwfl_end = nullptr;
    decltype(&::dwfl_linux_proc_maps_report) dwfl_linux_proc_maps_report = nullptr;
    decltype(&::dwfl_report_end) dwfl_report_end = nullptr;
    decltype(&::dwfl_addrmodule) dwfl_addrmodule = nullptr;
    decltype(&::dwfl_module_info) dwfl_module_info = nullptr;
    decltype(&::dwfl_module_getsrc) dwfl_module_getsrc = nullptr;
    decltype(&::dwfl_lineinfo) dwfl_lineinfo = nullptr;
    decltype(&::dwfl_module_addrdie) dwfl_module_addrdie = nullptr;
    decltype(&::dwfl_module_addrname) dwfl_module_addrname = nullptr;
    decltype(&::dwfl_linux_proc_find_elf) dwfl_linux_proc_find_elf = nullptr;
    decltype(&::dwfl_standard_find_debuginfo) dwfl_standard_find_debuginfo = nullptr;
    decltype(&::dwarf_getscopes) dwarf_getscopes = nullptr;
    decltype(&::dwarf_tag) dwarf_tag = nullptr;
    decltype(&::dwarf_formudata) dwarf_formudata = nullptr;
    decltype(&::dwarf_attr_integrate) dwarf_attr_integrate = nullptr;
    decltype(&::dwarf_attr) dwarf_attr = nullptr;
    decltype(&::dwarf_formstring) dwarf_formstring = nullptr;
    decltype(&::dwarf_diename) dwarf_diename = nullptr;
    decltype(&::dwarf_getsrcfiles) dwarf_getsrcfiles = nullptr;
    decltype(&::dwarf_filesrc) dwarf_filesrc = nullptr;
    decltype(&::dwfl_module_nextcu) dwfl_module_nextcu = nullptr;
    decltype(&::dwarf_haspc) dwarf_haspc = nullptr;
    decltype(&::dwarf_getsrc_die) dwarf_getsrc_die = nullptr;
    decltype(&::dwarf_linesrc) dwarf_linesrc = nullptr;
    decltype(&::dwarf_lineno) dwarf_lineno = nullptr;
};
// Shared by dieFunction and Namer. Nothing may be called through it until loadDw() has answered
// true; Namer keeps to this by leaving its session null otherwise.
Dw dw;

template <typename Function>
bool find(void* library, const char* name, Function& entry) {
    entry = reinterpret_cast<Function>(dlsym(library, name));
    return entry != nullptr;
}

bool loadDw() {
    // The handle is not closed on purpose of use: the pointers stored in dw stay valid only while
    // the library is loaded.
    void* library = dlopen("libdw.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    bool found = true;
    // The lookup stands before "&& found", so it runs even after an earlier one failed. A single
    // missing entry makes the whole result false.
    found = find(library, "dwfl_begin", dw.dwfl_begin) && found;
    found = find(library, "dwfl_end", dw.dwfl_end) && found;
    found = find(library, "dwfl_linux_proc_maps_report", dw.dwfl_linux_proc_maps_report) && found;
    found = find(library, "dwfl_report_end", dw.dwfl_report_end) && found;
    found = find(library, "dwfl_addrmodule", dw.dwfl_addrmodule) && found;
    found = find(library, "dwfl_module_info", dw.dwfl_module_info) && found;
    found = find(library, "dwfl_module_getsrc", dw.dwfl_module_getsrc) && found;
    found = find(library, "dwfl_lineinfo", dw.dwfl_lineinfo) && found;
    found = find(library, "dwfl_module_addrdie", dw.dwfl_module_addrdie) && found;
    found = find(library, "dwfl_module_addrname", dw.dwfl_module_addrname) && found;
    found = find(library, "dwfl_linux_proc_find_elf", dw.dwfl_linux_proc_find_elf) && found;
    found = find(library, "dwfl_standard_find_debuginfo", dw.dwfl_standard_find_debuginfo) && found;
    found = find(library, "dwarf_getscopes", dw.dwarf_getscopes) && found;
    found = find(library, "dwarf_tag", dw.dwarf_tag) && found;
    found = find(library, "dwarf_formudata", dw.dwarf_formudata) && found;
    found = find(library, "dwarf_attr_integrate", dw.dwarf_attr_integrate) && found;
    found = find(library, "dwarf_attr", dw.dwarf_attr) && found;
    found = find(library, "dwarf_formstring", dw.dwarf_formstring) && found;
    found = find(library, "dwarf_diename", dw.dwarf_diename) && found;
    found = find(library, "dwarf_getsrcfiles", dw.dwarf_getsrcfiles) && found;
    found = find(library, "dwarf_filesrc", dw.dwarf_filesrc) && found;
    found = find(library, "dwfl_module_nextcu", dw.dwfl_module_nextcu) && found;
    found = find(library, "dwarf_haspc", dw.dwarf_haspc) && found;
    found = find(library, "dwarf_getsrc_die", dw.dwarf_getsrc_die) && found;
    found = find(library, "dwarf_linesrc", dw.dwarf_linesrc) && found;
    found = find(library, "dwarf_lineno", dw.dwarf_lineno) && found;
    return found;
}

// Prefers the linkage name, because demangling it gives the parameters too: _Z3addii becomes
// add(int, int). Without one, the plain name gets "()", so main becomes main(). A DIE with neither
// gives "".
std::string dieFunction(Dwarf_Die* die) {
    Dwarf_Attribute attribute;
    for (int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name}) {
        // The integrating lookup follows an inlined call or a separate definition back to the
        // declaration that holds the name; a plain dwarf_attr would miss it there.
        const char* linkage = dw.dwarf_formstring(dw.dwarf_attr_integrate(die, name, &attribute));
        if (linkage != nullptr) return demangled(linkage);
    }
    const char* plain = dw.dwarf_diename(die);
    return plain != nullptr ? std::string(plain) + "()" : "";
}

std::string realPath(const char* path) {
    char resolved[PATH_MAX];
    return path != nullptr && realpath(path, resolved) != nullptr ? resolved : "";
}

// One elfutils session over the modules of this process. If any step of the set-up fails, dwfl
// stays null and name() answers each address with a blank library frame, so the caller needs no
// error path.
class Namer {
public:
    Namer() {
        if (!loadDw()) return;
        unsetenv("DEBUGINFOD_URLS");  // no downloads while a program is failing
        // The session keeps a pointer to callbacks, and callbacks one to debuginfoPath, so both
        // are members that live as long as dwfl.
        callbacks.find_elf = dw.dwfl_linux_proc_find_elf;
        callbacks.find_debuginfo = dw.dwfl_standard_find_debuginfo;
        callbacks.debuginfo_path = &debuginfoPath;
        dwfl = dw.dwfl_begin(&callbacks);
        if (dwfl == nullptr) return;
        // The map by /proc/self: in a PID namespace (tarvo-run's) getpid() names another process there.
        FILE* map = std::fopen("/proc/self/maps", "re");
        const bool reported = map != nullptr && dw.dwfl_linux_proc_maps_report(dwfl, map) == 0;
        if (map != nullptr) std::fclose(map);
        // Modules can be looked up by address only after dwfl_report_end has closed the report. On
        // failure the session is ended and nulled at once, which also keeps the destructor from
        // ending it again.
        if (!reported || dw.dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
            dw.dwfl_end(dwfl);
            dwfl = nullptr;
        }
        // Resolved through links, since name() compares it with module paths resolved the same
        // way.
        program = realPath(os::executablePath().c_str());
    }
    ~Namer() {
        if (dwfl != nullptr) dw.dwfl_end(dwfl);
    }
    // A copy would end the same session twice and leave it pointing at the other object's
    // callbacks.
    Namer(const Namer&) = delete;
    Namer& operator=(const Namer&) = delete;

    /// Appends the frames at pc: inlined calls first, then the function that holds them.
    void name(Dwarf_Addr pc, unsigned long repeats, std::vector<Frame>& out) {
        Dwfl_Module* module = dwfl != nullptr ? dw.dwfl_addrmodule(dwfl, pc) : nullptr;
        const char* file = nullptr;
        if (module != nullptr)
            file = dw.dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Only addresses in the program's own executable are named. One in a shared library, or in
        // no module, still gives one frame, blank and marked as the library's, with its repeats
        // kept.
        if (module == nullptr || file == nullptr || realPath(file) != program) {
            out.push_back({"", "", 0, true, repeats});
            return;
        }
        // The bias is the distance between run-time addresses and those in the DWARF data. Calls
        // on the module take pc, calls on a unit take pc - bias: with a bias of 0x555555554000, pc
        // 0x555555555139 is looked up as 0x1139.
        Dwarf_Addr bias = 0;
        Dwarf_Die* unit = dw.dwfl_module_addrdie(module, pc, &bias);
        if (unit == nullptr) unit = unitHolding(module, pc, bias);
        std::string path;
        int line = 0;
        // This place belongs to the innermost function at pc. When the module lookup finds no
        // line, the line table of the unit found above is tried.
        if (Dwfl_Line* found = dw.dwfl_module_getsrc(module, pc)) {
            const char* source = dw.dwfl_lineinfo(found, nullptr, &line, nullptr, nullptr, nullptr);
            if (source != nullptr) path = source;
        } else if (Dwarf_Line* inUnit = unit != nullptr ? dw.dwarf_getsrc_die(unit, pc - bias) : nullptr) {
            const char* source = dw.dwarf_linesrc(inUnit, nullptr, nullptr);
            if (source != nullptr && dw.dwarf_lineno(inUnit, &line) == 0) path = source;
        }
        Dwarf_Die* scopes = nullptr;
        // Scopes come innermost first in an array that must be freed. Without a unit the count is
        // -1, the loop is skipped and the symbol name below is used.
        const int count = unit != nullptr ? dw.dwarf_getscopes(unit, pc - bias, &scopes) : -1;
        bool named = false;
        for (int i = 0; i < count; ++i) {
            const int tag = dw.dwarf_tag(&scopes[i]);
            // Lexical blocks and other scopes that are no function give no frame.
            if (tag != DW_TAG_inlined_subroutine && tag != DW_TAG_subprogram) continue;
            out.push_back({dieFunction(&scopes[i]), path, line, inLibrary(path), repeats});
            named = true;
            // A subprogram is a real function, not an inlined call; the scopes around it, such as
            // classes or the unit, are not callers.
            if (tag == DW_TAG_subprogram) break;
            // Where the inlined function was called: a place in the next function out.
            Dwarf_Attribute attribute;
            Dwarf_Word fileIndex = 0, callLine = 0;
            Dwarf_Files* files = nullptr;
            size_t fileCount = 0;
            // Without a usable call site the loop ends, since a further frame would show the
            // inlined function's line as its own.
            if (dw.dwarf_formudata(dw.dwarf_attr(&scopes[i], DW_AT_call_file, &attribute), &fileIndex) != 0 ||
                dw.dwarf_formudata(dw.dwarf_attr(&scopes[i], DW_AT_call_line, &attribute), &callLine) != 0 ||
                dw.dwarf_getsrcfiles(unit, &files, &fileCount) != 0 || fileIndex >= fileCount) {
                break;
            }
            const char* caller = dw.dwarf_filesrc(files, fileIndex, nullptr, nullptr);
            path = caller != nullptr ? caller : "";
            line = static_cast<int>(callLine);
        }
        std::free(scopes);
        // No function scope was found, so the name comes from the symbol table; path and line are
        // kept if a line was found.
        if (!named) {
            const std::string function = demangled(dw.dwfl_module_addrname(module, pc));
            out.push_back({function, path, line, inLibrary(path), repeats});
        }
    }

private:
    // Without an address index (clang leaves it out) the units are searched one by one.
    static Dwarf_Die* unitHolding(Dwfl_Module* module, Dwarf_Addr pc, Dwarf_Addr& bias) {
        // A null unit starts the search at the first one, and each step sets bias anew. Only a
        // positive dwarf_haspc counts, as a negative one is an error.
        Dwarf_Die* unit = nullptr;
        while ((unit = dw.dwfl_module_nextcu(module, unit, &bias)) != nullptr) {
            if (dw.dwarf_haspc(unit, pc - bias) > 0) return unit;
        }
        return nullptr;
    }

    Dwfl_Callbacks callbacks{};
    char* debuginfoPath = nullptr;
    Dwfl* dwfl = nullptr;
    std::string program;
};

// Leaves repeats out, as that is the count nameFrames adds up when places match.
bool samePlace(const Frame& a, const Frame& b) {
    return a.library == b.library && a.function == b.function && a.path == b.path && a.line == b.line;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

std::vector<Frame> nameFrames(const CallChain& chain) {
    Namer namer;
    std::vector<Frame> frames;
    for (size_t i = 0; i < chain.size(); ++i) {
        const CallChain::Entry& entry = chain.at(i);
        // A return address belongs to the call before it.
        const bool returnAddress = i > 0 || !chain.firstIsFaulting;
        // Index of this entry's first frame; the one before it is the last frame of the previous
        // entry.
        const size_t before = frames.size();
        // A return address may already lie on the next line or in the next function. If a
        // five-byte call at 0x1139 returns to 0x113e, looking up 0x113d stays inside the call. A
        // faulting address is used unchanged.
        namer.name(entry.address - (returnAddress ? 1 : 0), entry.repeats, frames);
        // Folds neighbouring entries at one place, as in recursion: repeats of 3 and 1 become one
        // frame with 4. name() adds at least one frame, so before - 1 is valid once i is above 0.
        if (i > 0 && before < frames.size() && samePlace(frames[before - 1], frames[before])) {
            frames[before - 1].repeats += frames[before].repeats;
            frames.erase(frames.begin() + static_cast<long>(before));
        }
    }
    return frames;
}

std::string shownFile(const std::string& path) {
    const std::string folder = folderOf(path);
    if (folder.empty()) return path;
    char here[PATH_MAX];
    const bool inCurrent = getcwd(here, sizeof here) != nullptr && realPath(folder.c_str()) == realPath(here);
    const bool inProgram = realPath(folder.c_str()) == folderOf(realPath(os::executablePath().c_str()));
    return inCurrent || inProgram ? path.substr(folder.size() + 1) : path;
}

