#pragma once

#include <cstdint>

class BlockPool;

// One entry of a doubly linked list of effect ids; nodes come from a BlockPool.
struct IdListNode
{
    uint32_t mId;
    IdListNode* mNext;
    IdListNode* mPrev;
};
static_assert(sizeof(IdListNode) == 24);

// The ids of the emitters of a particle system, or of the particles of an emitter. Plain, so that it
// can live in pool records: its nodes come from and go back to its node pool, and the list owns no
// heap memory of its own.
struct IdList
{
    IdListNode* mHead;
    IdListNode* mTail;
    int32_t mSize;
    // Null means the shared pool for list nodes (BlockPoolForSize), which is then stored here.
    BlockPool* mPool;

    // The new node, or null when no node could be had.
    IdListNode* PushFront(uint32_t id);
    IdListNode* PushBack(uint32_t id);
    void Remove(IdListNode* node);
    // Returns every node to the node pool; the list is then empty.
    void Clear();

private:
    IdListNode* NewNode(uint32_t id);
};
static_assert(sizeof(IdList) == 32);
