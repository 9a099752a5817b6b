#pragma once
#include "library/ProcessItem.h"

namespace appatlas {

// The items one matcher stage selected, in candidate order. It is settled
// when it is not empty and every item has the Description of the first one
// (same code units, case-sensitive); its answer is then the first item. Only
// what that test needs is kept, so filling a selection allocates nothing.
class CandidateSelection {
public:
    void Add(const ProcessItem& item)
    {
        if (first_ == nullptr)
            first_ = &item;
        else if (differing_ == nullptr && item.Description != first_->Description)
            differing_ = &item;
    }
    bool Empty() const { return first_ == nullptr; }
    bool IsSettled() const { return first_ != nullptr && differing_ == nullptr; }
    // The first item added; the selection must not be empty.
    const ProcessItem& First() const { return *first_; }
    // The first item added whose Description differs from the first one's:
    // what keeps the selection from settling. Null when it is settled or
    // empty.
    const ProcessItem* FirstDiffering() const { return differing_; }

private:
    const ProcessItem* first_ = nullptr;
    const ProcessItem* differing_ = nullptr;
};

}  // namespace appatlas
