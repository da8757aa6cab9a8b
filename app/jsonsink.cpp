#include "jsonsink.h"

#include <algorithm>
#include <new>

namespace {

/// Room kept between values; more is freed once a value is out.
constexpr size_t kKeptRoom = size_t(1) << 20;

struct Room {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
};

Room& keptRoom() {
    static thread_local Room room;
    return room;
}

}  // namespace

JSONSink::JSONSink() {
    Room& room = keptRoom();
    if (room.bytes == nullptr) {
        room.size = 4096;
        room.bytes.reset(new char[room.size]);
    }
    start = room.bytes.get();
    cursor = start;
    limit = start + room.size;
}

JSONSink::~JSONSink() {
    Room& room = keptRoom();
    if (room.size > kKeptRoom) {
        room.bytes.reset();
        room.size = 0;
    }
}

void JSONSink::moveTo(std::string& out) {
    out.append(start, static_cast<size_t>(cursor - start));
    cursor = start;
}

bool JSONSink::grow(size_t needed) {
    Room& room = keptRoom();
    size_t used = static_cast<size_t>(cursor - start);
    if (!lost) {
        size_t size = std::max(room.size * 2, used + needed);
        char* bytes = new (std::nothrow) char[size];
        if (bytes != nullptr) {
            std::memcpy(bytes, start, used);
            room.bytes.reset(bytes);
            room.size = size;
            start = bytes;
            cursor = start + used;
            limit = start + size;
            return true;
        }
        lost = true;
    }
    // Failed: what is gathered is dropped, and a piece that does not fit whole is skipped.
    cursor = start;
    return needed <= room.size;
}
