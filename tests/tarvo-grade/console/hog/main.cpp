/*
 * Allocates 64 MiB blocks without end, filling each so its pages are really used.
 */
#include <cstring>
#include <iostream>
#include <vector>

int Main() {
    std::vector<char*> blocks;
    for (;;) {
        char* block = new char[64 << 20];
        std::memset(block, 1, 64 << 20);
        blocks.push_back(block);
    }
}
