#include "effects/core/id_list.h"

#include "effects/core/block_pool.h"

IdListNode* IdList::NewNode(uint32_t id)
{
    if (mPool == nullptr)
        mPool = BlockPoolForSize(sizeof(IdListNode));
    auto* node = static_cast<IdListNode*>(mPool->Alloc(sizeof(IdListNode)));
    if (node != nullptr)
        node->mId = id;
    return node;
}

IdListNode* IdList::PushFront(uint32_t id)
{
    IdListNode* node = NewNode(id);
    if (node == nullptr)
        return nullptr;
    node->mNext = mHead;
    if (mHead != nullptr)
        mHead->mPrev = node;
    else
        mTail = node;
    mHead = node;
    ++mSize;
    return node;
}

IdListNode* IdList::PushBack(uint32_t id)
{
    IdListNode* node = NewNode(id);
    if (node == nullptr)
        return nullptr;
    node->mPrev = mTail;
    if (mTail != nullptr)
        mTail->mNext = node;
    else
        mHead = node;
    mTail = node;
    ++mSize;
    return node;
}

void IdList::Remove(IdListNode* node)
{
    if (node->mPrev != nullptr)
        node->mPrev->mNext = node->mNext;
    else
        mHead = node->mNext;
    if (node->mNext != nullptr)
        node->mNext->mPrev = node->mPrev;
    else
        mTail = node->mPrev;
    --mSize;
    mPool->Free(node);
}

void IdList::Clear()
{
    IdListNode* node = mHead;
    while (node != nullptr)
    {
        IdListNode* next = node->mNext;
        mPool->Free(node);
        node = next;
    }
    mHead = nullptr;
    mTail = nullptr;
    mSize = 0;
}
