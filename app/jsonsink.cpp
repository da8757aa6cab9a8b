#include "jsonsink.h"

#include "pages.h"

#include <algorithm>

// The room is memory of its own, grown in place by the system where it
// can be: a line of many megabytes is never copied, and growing it leaves the
// heap (and the small parts freed there) alone.
namespace {

/// Room kept between values; more is unmapped once a value is out.
constexpr size_t kKeptRoom = size_t(1) << 26;
constexpr size_t kFirstRoom = size_t(1) << 16;
constexpr size_t kFallbackRoom = 64;

struct Room {
    char* bytes = nullptr;
    size_t size = 0;
    size_t limit = 0;  // 0: none

    Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    ~Room() { release(); }

    bool allowed(size_t wanted) const { return limit == 0 || wanted <= limit; }
    bool map(size_t wanted) {
        if (!allowed(wanted)) return false;
        char* place = mapPages(wanted);
        if (place == nullptr) return false;
        bytes = place;
        size = wanted;
        return true;
    }
    bool resize(size_t wanted) {
        if (!allowed(wanted)) return false;
        char* place = resizePages(bytes, size, wanted);
        if (place == nullptr) return false;
        bytes = place;
        size = wanted;
        return true;
    }
    void release() {
        if (bytes != nullptr) unmapPages(bytes, size);
        bytes = nullptr;
        size = 0;
    }
};

Room& keptRoom() {
    static thread_local Room room;
    return room;
}

// A spare block for a sink whose room cannot be mapped at all.
char* fallbackRoom() {
    static thread_local char fallback[kFallbackRoom];
    return fallback;
}

}  // namespace

JSONSink::JSONSink() {
    Room& room = keptRoom();
    if (!room.allowed(room.size)) room.release();
    if (room.bytes == nullptr && !room.map(kFirstRoom)) {
        lost = true;
        start = fallbackRoom();
        cursor = start;
        limit = start + kFallbackRoom;
        return;
    }
    start = room.bytes;
    cursor = start;
    limit = start + room.size;
}

JSONSink::~JSONSink() {
    Room& room = keptRoom();
    if (room.size > kKeptRoom) room.release();
}

void JSONSink::limitRoom(size_t bytes) { keptRoom().limit = bytes; }

void JSONSink::moveTo(std::string& out) {
    out.append(start, static_cast<size_t>(cursor - start));
    cursor = start;
}

bool JSONSink::grow(size_t needed) {
    Room& room = keptRoom();
    size_t used = static_cast<size_t>(cursor - start);
    if (!lost) {
        size_t size = std::max(room.size * 2, used + needed);
        if (room.resize(size)) {
            start = room.bytes;
            cursor = start + used;
            limit = start + size;
            return true;
        }
        lost = true;
    }
    // Failed: what is gathered is dropped, and a piece that does not fit whole is skipped.
    cursor = start;
    return needed <= static_cast<size_t>(limit - start);
}
