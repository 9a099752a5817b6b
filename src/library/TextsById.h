#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace appatlas {

// A flat lookup from id to text over one of the store's id tables, built
// once the table is filled: an array indexed by id when the ids are dense
// (as libraries number them), else the (id, text) pairs in id order,
// searched by halving. Either costs no tree walk per query.
class TextsById {
public:
    // The table must not change while the lookup is in use.
    void Build(const std::map<int, std::wstring>& table);
    void Clear();

    // The text of id, empty when the table has no such id.
    std::wstring_view Find(int id) const
    {
        if (!dense_.empty()) {
            const unsigned long long offset = (unsigned long long)((long long)id - first_);
            return offset < dense_.size() ? dense_[size_t(offset)] : std::wstring_view();
        }
        size_t low = 0;
        size_t high = sparse_.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (sparse_[middle].first < id)
                low = middle + 1;
            else
                high = middle;
        }
        return low < sparse_.size() && sparse_[low].first == id ? sparse_[low].second : std::wstring_view();
    }

private:
    long long first_ = 0;
    std::vector<std::wstring_view> dense_;
    std::vector<std::pair<int, std::wstring_view>> sparse_;
};

}  // namespace appatlas
