#include "library/TextsById.h"

namespace appatlas {

void TextsById::Build(const std::map<int, std::wstring>& table)
{
    Clear();
    if (table.empty()) return;
    first_ = table.begin()->first;
    const unsigned long long span = (unsigned long long)((long long)table.rbegin()->first - first_) + 1;
    // An array up to twice the entries, so that a few gaps cost little and
    // far-flung ids cannot make it huge.
    if (span <= 2 * (unsigned long long)table.size() + 16) {
        dense_.resize(size_t(span));
        for (const auto& entry : table) dense_[size_t((long long)entry.first - first_)] = entry.second;
        return;
    }
    sparse_.reserve(table.size());
    for (const auto& entry : table) sparse_.emplace_back(entry.first, entry.second);
}

void TextsById::Clear()
{
    first_ = 0;
    std::vector<std::wstring_view>().swap(dense_);
    std::vector<std::pair<int, std::wstring_view>>().swap(sparse_);
}

}  // namespace appatlas
