// vcdiff-update-pairs ITEMS DIR: writes the library update pairs NAME.old
// and NAME.new, for the test that has xdelta3 decode our deltas of them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "UpdatePairs.h"

namespace appatlas {

}  // namespace appatlas

int main(int argc, char** argv)
{
    using namespace appatlas;
    if (argc != 3) {
        std::fprintf(stderr, "usage: vcdiff-update-pairs ITEMS DIR\n");
        return 2;
    }
    for (const UpdatePair& pair : MakeUpdatePairs(std::atoi(argv[1]))) {
        for (const auto& file : {std::make_pair(".old", &pair.oldFile), std::make_pair(".new", &pair.newFile)}) {
            const std::string path = std::string(argv[2]) + "/" + pair.name + file.first;
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(file.second->data(), static_cast<std::streamsize>(file.second->size()));
            out.close();
            if (!out) {
                std::fprintf(stderr, "vcdiff-update-pairs: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
