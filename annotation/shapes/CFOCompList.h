// The ordered list of shapes: the model's shapes in drawing order (bottom first), the canvas's selection and
// clipboard contents, and the shapes of every action that concerns several of them. It lives in the shapes library
// so that the shapes (ports of a filled shape), the model and the canvas all reach it.
//
// The list holds exactly one reference on every entry: inserting AddRefs the shape, removing Releases it (which
// deletes the shape when that was its last reference). The same shape may be in many lists, each with its own
// reference, and mechanically twice in one list. A caller that removes a shape and puts it back must hold a
// reference of its own across the two steps, or the removal may delete it.
//
// A doubly linked list whose nodes come from pooled blocks (block size nodes each) and are recycled through a free
// list; the blocks are freed whenever the list becomes empty. A position is a node; it stays valid until that node is
// removed or the list is emptied. Declare lists as CFOTypedShapeObList<CFODrawShape*>, the typed form: a list whose
// entries are used as one class is declared with that class, so that its record can give it no other.
//
// An indexed list (KeepIndex, the model's shape list) also keeps a hash of its entries, so that Find from the head
// answers without a walk; every insert and removal keeps it in step. Every list counts its inserts and removals
// (GetChangeCount), so that an owner can tell whether figures it derived from the entries still hold.
//
// Record: the entry count (archive count encoding), then each shape head to tail as an archived object. Reading
// takes only objects of the list's element class (the shape root for a plain list), bounds the count by the bytes
// left, refuses an object that is still being read (the list's own group or one around it: a cycle), and appends the
// shapes only when the whole record was read: a damaged record leaves the list as it was. An entry naming a shape the
// record has already given (a back-reference: to one on a page, in another group at any depth, on another page of
// the same record, or earlier in this list) is dropped, so that what a record holds is a tree: each shape has one
// holder, and a walk over a page costs what its record holds.
#pragma once

#include "annotation/shapes/FOIUnknown.h"
#include "platform/Archive.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

class CFOCompList : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(CFOCompList)

    struct Node {
        Node* pNext = nullptr; // toward the tail
        Node* pPrev = nullptr; // toward the head
        FOIUnknown* pShape = nullptr;
    };
    struct Block {
        std::unique_ptr<Node[]> nodes;
        Block* pNext = nullptr;
    };

public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;
    static constexpr int DefaultBlockSize = 10;

    using POSITION = Node*;

    // An empty list; a block size below 1 becomes 1.
    explicit CFOCompList(int nBlockSize = DefaultBlockSize);
    CFOCompList(const CFOCompList&) = delete;
    CFOCompList& operator=(const CFOCompList&) = delete;
    // RemoveAll.
    ~CFOCompList() override;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    POSITION GetHeadPosition() const { return m_pNodeHead; }
    POSITION GetTailPosition() const { return m_pNodeTail; }
    FOIUnknown* GetHead() const { return m_pNodeHead ? m_pNodeHead->pShape : nullptr; }
    FOIUnknown* GetTail() const { return m_pNodeTail ? m_pNodeTail->pShape : nullptr; }
    // The shape at the position, which then moves to the next (toward the tail) or the previous node.
    FOIUnknown* GetNext(POSITION& rPosition) const;
    FOIUnknown* GetPrev(POSITION& rPosition) const;
    FOIUnknown* GetAt(POSITION position) const { return position ? position->pShape : nullptr; }

    // Each insert takes a reference on the shape and returns the new node. A null shape is not inserted (null).
    POSITION AddHead(FOIUnknown* pShape);
    POSITION AddTail(FOIUnknown* pShape);
    // AddTail of every shape of the other list, head to tail (the list itself: its entries once more).
    void AddTailList(const CFOCompList& other);
    // Just before / after the position; a null position inserts at the head / the tail.
    POSITION InsertBefore(POSITION position, FOIUnknown* pShape);
    POSITION InsertAfter(POSITION position, FOIUnknown* pShape);

    // The first node holding the shape, searching from the node after startAfter (from the head when null). An
    // indexed list answers a search from the head without a walk (unless the shape is listed more than once).
    POSITION Find(const FOIUnknown* pShape, POSITION startAfter = nullptr) const;
    // The nodes every list's searches (Find) have gone over in this process, for measuring what a step costs.
    static uint64_t GetNodesSearched() { return s_nNodesSearched.load(std::memory_order_relaxed); }

    // Starts keeping the index of the entries (for long lists searched often); it stays on for the list's life.
    void KeepIndex();
    // Grows by one at every insert and every removal.
    uint64_t GetChangeCount() const { return m_nChanges; }

    // Unlinks the node, returns it to the pool, then releases its shape.
    void RemoveAt(POSITION position);
    // Releases every shape head to tail; no nodes and no blocks are left.
    void RemoveAll();

    // Node blocks allocated now (0 for an empty list).
    int GetBlockCount() const;
    int GetBlockSize() const { return m_nBlockSize; }

    void Serialize(platform::Archive& ar) override;

protected:
    // A list whose record reading takes only objects of elementClass (which must derive from FOIUnknown).
    CFOCompList(int nBlockSize, const platform::RuntimeClass* elementClass);

private:
    Node* NewNode(Node* pPrev, Node* pNext);
    void FreeNode(Node* pNode);
    void FreeBlocks();
    // The index's bookkeeping of a node just inserted / about to be removed.
    void IndexInsert(Node* pNode);
    void IndexRemove(Node* pNode);

    // Per listed shape: its node when it is listed once (null when more often), and how often it is listed.
    struct IndexEntry {
        Node* pNode = nullptr;
        int32_t nCount = 0;
    };
    using Index = std::unordered_map<const FOIUnknown*, IndexEntry>;

    Node* m_pNodeHead = nullptr;
    Node* m_pNodeTail = nullptr;
    int32_t m_nCount = 0;
    Node* m_pNodeFree = nullptr;
    Block* m_pBlocks = nullptr;
    int32_t m_nBlockSize;
    const platform::RuntimeClass* m_pElementClass;
    std::unique_ptr<Index> m_pIndex; // null unless KeepIndex was called
    uint64_t m_nChanges = 0;
    static inline std::atomic<uint64_t> s_nNodesSearched{0};
};
