#pragma once
// What this process holds right now, for checks that a plug-in gives back what it took: open
// descriptors (X connections among them, as sockets) and bytes in use on the heap.

namespace velunor::hosting {

struct ProcessResources {
    int descriptors = 0;
    int sockets = 0;
    long long heapBytes = 0;  // from the sanitizer's allocator when one runs the heap
    static ProcessResources now();
};

}  // namespace velunor::hosting
