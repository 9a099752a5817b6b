// Realistic library update pairs: a generated library and its next version,
// both packed as data files with the same key, as publishers ship them.
#pragma once

#include <string>
#include <vector>

namespace appatlas {

struct UpdatePair {
    std::string name;
    std::string oldFile;
    std::string newFile;
};

// The pairs for a library of `items` programs: one program renamed; about
// 5% churn (2% removed, 3% renamed, 1.5% added); 30% churn; the program
// groups reordered; the library grown by half; an identical pair.
// Deterministic per size.
std::vector<UpdatePair> MakeUpdatePairs(int items);

}  // namespace appatlas
