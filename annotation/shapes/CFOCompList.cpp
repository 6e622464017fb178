#include "annotation/shapes/CFOCompList.h"

#include <algorithm>
#include <vector>

ORV_IMPLEMENT_SERIAL(CFOCompList, nullptr, CFOCompList::Schema)

namespace {

// The smallest archived object: a null or back-reference tag of two bytes.
constexpr qsizetype kMinObjectBytes = 2;

} // namespace

CFOCompList::CFOCompList(int nBlockSize) : CFOCompList(nBlockSize, &FOIUnknown::classInfo) {}

CFOCompList::CFOCompList(int nBlockSize, const platform::RuntimeClass* elementClass)
    : m_nBlockSize(std::max(1, nBlockSize)), m_pElementClass(elementClass) {}

CFOCompList::~CFOCompList() {
    RemoveAll();
}

FOIUnknown* CFOCompList::GetNext(POSITION& rPosition) const {
    Node* node = rPosition;
    if (!node)
        return nullptr;
    rPosition = node->pNext;
    return node->pShape;
}

FOIUnknown* CFOCompList::GetPrev(POSITION& rPosition) const {
    Node* node = rPosition;
    if (!node)
        return nullptr;
    rPosition = node->pPrev;
    return node->pShape;
}

CFOCompList::Node* CFOCompList::NewNode(Node* pPrev, Node* pNext) {
    if (!m_pNodeFree) {
        auto* block = new Block;
        block->nodes = std::make_unique<Node[]>(size_t(m_nBlockSize));
        block->pNext = m_pBlocks;
        m_pBlocks = block;
        // Pushed from the last to the first, so that the block's first node is taken first.
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            block->nodes[size_t(i)].pNext = m_pNodeFree;
            m_pNodeFree = &block->nodes[size_t(i)];
        }
    }
    Node* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    node->pPrev = pPrev;
    node->pNext = pNext;
    node->pShape = nullptr;
    ++m_nCount;
    return node;
}

void CFOCompList::FreeNode(Node* pNode) {
    pNode->pShape = nullptr;
    pNode->pPrev = nullptr;
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    if (--m_nCount == 0)
        RemoveAll(); // nothing left to release: frees the blocks
}

void CFOCompList::FreeBlocks() {
    while (m_pBlocks) {
        Block* next = m_pBlocks->pNext;
        delete m_pBlocks;
        m_pBlocks = next;
    }
}

CFOCompList::POSITION CFOCompList::AddHead(FOIUnknown* pShape) {
    if (!pShape)
        return nullptr;
    Node* node = NewNode(nullptr, m_pNodeHead);
    node->pShape = pShape;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    IndexInsert(node);
    pShape->AddRef();
    return node;
}

CFOCompList::POSITION CFOCompList::AddTail(FOIUnknown* pShape) {
    if (!pShape)
        return nullptr;
    Node* node = NewNode(m_pNodeTail, nullptr);
    node->pShape = pShape;
    if (m_pNodeTail)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    IndexInsert(node);
    pShape->AddRef();
    return node;
}

void CFOCompList::AddTailList(const CFOCompList& other) {
    // Counted first, so that adding a list to itself ends.
    POSITION pos = other.GetHeadPosition();
    for (int n = other.GetCount(); n > 0 && pos; --n)
        AddTail(other.GetNext(pos));
}

CFOCompList::POSITION CFOCompList::InsertBefore(POSITION position, FOIUnknown* pShape) {
    if (!position)
        return AddHead(pShape);
    if (!pShape)
        return nullptr;
    Node* node = NewNode(position->pPrev, position);
    node->pShape = pShape;
    if (position->pPrev)
        position->pPrev->pNext = node;
    else
        m_pNodeHead = node;
    position->pPrev = node;
    IndexInsert(node);
    pShape->AddRef();
    return node;
}

CFOCompList::POSITION CFOCompList::InsertAfter(POSITION position, FOIUnknown* pShape) {
    if (!position)
        return AddTail(pShape);
    if (!pShape)
        return nullptr;
    Node* node = NewNode(position, position->pNext);
    node->pShape = pShape;
    if (position->pNext)
        position->pNext->pPrev = node;
    else
        m_pNodeTail = node;
    position->pNext = node;
    IndexInsert(node);
    pShape->AddRef();
    return node;
}

void CFOCompList::KeepIndex() {
    if (m_pIndex)
        return;
    m_pIndex = std::make_unique<Index>();
    for (Node* node = m_pNodeHead; node; node = node->pNext)
        IndexInsert(node);
}

void CFOCompList::IndexInsert(Node* pNode) {
    ++m_nChanges;
    if (!m_pIndex)
        return;
    IndexEntry& entry = (*m_pIndex)[pNode->pShape];
    entry.pNode = entry.nCount == 0 ? pNode : nullptr;
    ++entry.nCount;
    ++pNode->pShape->m_nIndexedListings;
}

void CFOCompList::IndexRemove(Node* pNode) {
    ++m_nChanges;
    if (!m_pIndex)
        return;
    const auto it = m_pIndex->find(pNode->pShape);
    if (it == m_pIndex->end())
        return;
    --pNode->pShape->m_nIndexedListings;
    if (--it->second.nCount <= 0)
        m_pIndex->erase(it);
    else
        it->second.pNode = nullptr; // which node is left is found by a walk
}

CFOCompList::POSITION CFOCompList::Find(const FOIUnknown* pShape, POSITION startAfter) const {
    if (m_pIndex && !startAfter) {
        const auto it = m_pIndex->find(pShape);
        if (it == m_pIndex->end())
            return nullptr;
        if (it->second.pNode)
            return it->second.pNode;
    }
    uint64_t nNodes = 0;
    Node* node = startAfter ? startAfter->pNext : m_pNodeHead;
    for (; node && node->pShape != pShape; node = node->pNext)
        ++nNodes;
    s_nNodesSearched.fetch_add(nNodes, std::memory_order_relaxed);
    return node;
}

void CFOCompList::RemoveAt(POSITION position) {
    if (!position)
        return;
    if (position == m_pNodeHead)
        m_pNodeHead = position->pNext;
    else
        position->pPrev->pNext = position->pNext;
    if (position == m_pNodeTail)
        m_pNodeTail = position->pPrev;
    else
        position->pNext->pPrev = position->pPrev;
    // The shape is taken before the node goes back to the pool: freeing the last node frees its block.
    IndexRemove(position);
    FOIUnknown* shape = position->pShape;
    FreeNode(position);
    if (shape)
        shape->Release();
}

void CFOCompList::RemoveAll() {
    // The list is emptied before any shape is released, so a shape's destructor never sees a half-emptied list.
    std::vector<FOIUnknown*> shapes;
    shapes.reserve(size_t(m_nCount));
    for (Node* node = m_pNodeHead; node; node = node->pNext)
        shapes.push_back(node->pShape);
    m_pNodeHead = nullptr;
    m_pNodeTail = nullptr;
    m_pNodeFree = nullptr;
    m_nCount = 0;
    if (!shapes.empty())
        ++m_nChanges;
    if (m_pIndex) {
        m_pIndex->clear();
        for (FOIUnknown* shape : shapes)
            --shape->m_nIndexedListings;
    }
    FreeBlocks();
    for (FOIUnknown* shape : shapes) {
        if (shape)
            shape->Release();
    }
}

int CFOCompList::GetBlockCount() const {
    int n = 0;
    for (const Block* block = m_pBlocks; block; block = block->pNext)
        ++n;
    return n;
}

void CFOCompList::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(m_nCount));
        for (Node* node = m_pNodeHead; node; node = node->pNext)
            ar.WriteObject(node->pShape);
        return;
    }

    const uint32_t count = ar.ReadCount(kMinObjectBytes);
    // Read into a list of our own: when the record fails part way, that list releases what it holds (deleting the
    // shapes this record created) and this list is left as it was.
    CFOCompList loaded(m_nBlockSize, m_pElementClass);
    for (uint32_t i = 0; i < count; ++i) {
        bool created = false;
        platform::SerializableObject* object = ar.ReadObject(m_pElementClass, &created);
        if (!object)
            throw platform::ArchiveException(platform::ArchiveException::BadClass);
        // A back-reference to the group being read, or to one around it, would make the group its own member.
        if (ar.IsBeingLoaded(object))
            throw platform::ArchiveException(platform::ArchiveException::BadIndex);
        // Any other back-reference names a shape that already has its holder in this record. Taken again, it would be
        // moved once per holder, and groups sharing the two groups below them would double the walks at every level.
        if (!created)
            continue;
        // ReadObject gave an object of the element class, which derives from the shape root.
        loaded.AddTail(static_cast<FOIUnknown*>(object));
    }
    AddTailList(loaded);
}
