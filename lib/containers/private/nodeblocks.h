// Storage for one map's tree nodes: cut in order from blocks that double in
// size up to 64 KiB, and freed all together, as a map frees its nodes. Small
// blocks freed are kept a while on their thread for the next maps.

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
            drop(block);
        }
        last = kept;
    }
    /// Makes room for count nodes in one block when none is held, so that a
    /// map copied whole takes one block.
    void reserve(std::size_t count) {
        if (last != nullptr || count <= kFirstRooms) return;
        std::size_t rooms = kFirstRooms;
        while (rooms < count && rooms < kMaxRooms) rooms = grown(rooms);
        addBlock(rooms);
    }
    /// How many nodes the blocks held have room for.
    std::size_t rooms() const {
        std::size_t total = 0;
        for (Block* block = last; block != nullptr; block = block->previous) total += capacityOf(block);
        return total;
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
    static constexpr std::size_t bytesOf(std::size_t rooms) { return kFirstRoomAt + rooms * Size; }
    // The most a cleared map keeps; blocks up to this size are spares.
    static constexpr std::size_t kKeptBytes = std::size_t(1) << 12;
    // The most the spares of one thread take.
    static constexpr std::size_t kSpareBytes = std::size_t(1) << 18;
    static constexpr int spareSizes() {
        int sizes = 0;
        while (kFirstRooms << sizes < kMaxRooms && bytesOf(kFirstRooms << sizes) <= kKeptBytes) sizes++;
        return sizes;
    }
#if defined(__MINGW32__)
    // MinGW's emulated thread-local storage may be freed before a thread's
    // thread_local destructors run, and the Reaper would then free spares
    // through freed memory: there, freed blocks go straight back to the heap.
    static constexpr int kSpareSizes = 0;
#else
    static constexpr int kSpareSizes = spareSizes();
#endif

    // Plain data, so reaching it costs no guard; ready is set once the thread
    // has a Reaper and cleared when that Reaper has run.
    struct Spares {
        Block* heads[kSpareSizes > 0 ? kSpareSizes : 1];  // by size, linked through previous
        std::size_t bytes;
        bool ready;
        bool gone;
    };
    // Frees the thread's spares when it ends; later blocks go straight to the heap.
    struct Reaper {
        ~Reaper() {
            Spares& kept = spares();
            kept.ready = false;
            kept.gone = true;
            for (Block*& head : kept.heads) {
                while (head != nullptr) {
                    Block* block = head;
                    head = block->previous;
                    freeBlock(block);
                }
            }
            kept.bytes = 0;
        }
    };

    Block* last = nullptr;

    static Spares& spares() {
        static thread_local Spares kept = {{}, 0, false, false};
        return kept;
    }
    // Which spare list blocks of the given rooms go to, or -1.
    static int spareSizeOf(std::size_t rooms) {
        for (int size = 0; size < kSpareSizes; size++) {
            if (kFirstRooms << size == rooms) return size;
        }
        return -1;
    }
    static char* firstRoom(Block* block) { return reinterpret_cast<char*>(block) + kFirstRoomAt; }
    static std::size_t capacityOf(Block* block) {
        return static_cast<std::size_t>(block->limit - firstRoom(block)) / Size;
    }

    // The rooms of the block after one of the given rooms.
    static std::size_t grown(std::size_t rooms) { return rooms < kMaxRooms / 2 ? 2 * rooms : kMaxRooms; }
    // The slow path of take: a block twice the size of the last, up to the largest.
    void* takeFromNewBlock() {
        addBlock(last == nullptr ? kFirstRooms : grown(capacityOf(last)));
        char* place = last->cursor;
        last->cursor = place + Size;
        return place;
    }
    // Makes an empty block of the given rooms, a spare when there is one, the last.
    void addBlock(std::size_t rooms) {
        Block* block = spare(rooms);
        if (block == nullptr) {
            std::size_t bytes = bytesOf(rooms);
            void* storage = kOverAligned ? ::operator new(bytes, std::align_val_t(Align)) : ::operator new(bytes);
            block = new (storage) Block{nullptr, nullptr, nullptr};
            block->limit = firstRoom(block) + rooms * Size;
        }
        block->previous = last;
        block->cursor = firstRoom(block);
        last = block;
    }
    // A spare block of the given rooms, or null.
    static Block* spare(std::size_t rooms) {
        int size = spareSizeOf(rooms);
        if (size < 0) return nullptr;
        Spares& kept = spares();
        Block* block = kept.heads[size];
        if (block == nullptr) return nullptr;
        kept.heads[size] = block->previous;
        kept.bytes -= bytesOf(rooms);
        return block;
    }
    // Keeps a freed block as a spare when it is small and there is room, else frees it.
    static void drop(Block* block) {
        std::size_t rooms = capacityOf(block);
        int size = spareSizeOf(rooms);
        if (size >= 0) {
            Spares& kept = spares();
            if (!kept.ready && !kept.gone) {
                static thread_local Reaper reaper;
                (void)reaper;
                kept.ready = true;
            }
            if (kept.ready && kept.bytes + bytesOf(rooms) <= kSpareBytes) {
                block->previous = kept.heads[size];
                kept.heads[size] = block;
                kept.bytes += bytesOf(rooms);
                return;
            }
        }
        freeBlock(block);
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
