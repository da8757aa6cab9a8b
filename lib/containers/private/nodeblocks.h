// Storage for one map's tree nodes: cut in order from blocks that double in
// size up to 64 KiB, and freed all together, as a map frees its nodes.

#ifndef TARVO_CONTAINERS_PRIVATE_NODEBLOCKS_H
#define TARVO_CONTAINERS_PRIVATE_NODEBLOCKS_H

#include <cstddef>
#include <new>
#include <type_traits>

namespace _nb {

/// Rooms of Size bytes aligned to Align, handed out in order from a chain of
/// blocks; every room taken holds a node until the blocks are released.
template <std::size_t Size, std::size_t Align>
class NodeBlocks {
public:
    NodeBlocks() = default;
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    ~NodeBlocks() { release(false); }

    /// Room for one node; throws std::bad_alloc like operator new.
    void* take() {
        Block* block = last;
        if (block != nullptr && static_cast<std::size_t>(block->limit - block->cursor) >= Size) {
            char* place = block->cursor;
            block->cursor = place + Size;
            return place;
        }
        return takeFromNewBlock();
    }
    /// Hands back the room from the latest take, when its node could not be made.
    void giveBack(void* place) { last->cursor = static_cast<char*>(place); }

    /// Destroys the node in every room taken since the last release.
    template <typename Node>
    void destroyAll() {
        static_assert(sizeof(Node) == Size && alignof(Node) == Align, "rooms fit the node");
        if (std::is_trivially_destructible<Node>::value) return;
        for (Block* block = last; block != nullptr; block = block->previous) {
            for (char* at = firstRoom(block); at < block->cursor; at += Size)
                std::launder(reinterpret_cast<Node*>(at))->~Node();
        }
    }
    /// Frees the blocks, whose nodes are destroyed already. With keepSmall the
    /// last one stays, emptied, when it is small, for a map filled again.
    void release(bool keepSmall) {
        Block* kept = nullptr;
        if (keepSmall && last != nullptr && bytesOf(capacityOf(last)) <= kKeptBytes) {
            kept = last;
            last = kept->previous;
            kept->previous = nullptr;
            kept->cursor = firstRoom(kept);
        }
        while (last != nullptr) {
            Block* block = last;
            last = block->previous;
            freeBlock(block);
        }
        last = kept;
    }

private:
    static_assert(Size % Align == 0, "rooms follow each other aligned");

    struct Block {
        Block* previous;
        char* cursor;  // the next free room
        char* limit;   // the end of the last room
    };
    static constexpr bool kOverAligned = Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t kFirstRoomAt = (sizeof(Block) + Align - 1) / Align * Align;
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 16;
    static constexpr std::size_t kMaxRooms = kMaxBytes > kFirstRoomAt + Size ? (kMaxBytes - kFirstRoomAt) / Size : 1;
    static constexpr std::size_t kFirstRooms = kMaxRooms < 4 ? kMaxRooms : 4;
    // The most a cleared map keeps.
    static constexpr std::size_t kKeptBytes = std::size_t(1) << 12;

    Block* last = nullptr;

    static char* firstRoom(Block* block) { return reinterpret_cast<char*>(block) + kFirstRoomAt; }
    static std::size_t capacityOf(Block* block) {
        return static_cast<std::size_t>(block->limit - firstRoom(block)) / Size;
    }
    static constexpr std::size_t bytesOf(std::size_t rooms) { return kFirstRoomAt + rooms * Size; }

    // The slow path of take: a block twice the size of the last, up to the largest.
    void* takeFromNewBlock() {
        std::size_t rooms = kFirstRooms;
        if (last != nullptr) rooms = capacityOf(last) < kMaxRooms / 2 ? 2 * capacityOf(last) : kMaxRooms;
        std::size_t bytes = bytesOf(rooms);
        void* storage = kOverAligned ? ::operator new(bytes, std::align_val_t(Align)) : ::operator new(bytes);
        Block* block = new (storage) Block{last, nullptr, nullptr};
        block->cursor = firstRoom(block) + Size;
        block->limit = firstRoom(block) + rooms * Size;
        last = block;
        return firstRoom(block);
    }
    static void freeBlock(Block* block) {
        if (kOverAligned) {
            ::operator delete(block, std::align_val_t(Align));
        } else {
            ::operator delete(block);
        }
    }
};

}  // namespace _nb

#endif
