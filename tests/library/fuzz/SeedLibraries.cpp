// Writes the reader fuzzer's seed corpus: the sample library as shipped,
// its document alone, and small documents of the shapes the reader guards
// against.
#include "library/LibraryFileBuilder.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace appatlas {

static void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace appatlas

int main(int argc, char** argv)
{
    using namespace appatlas;
    if (argc != 3) {
        std::fprintf(stderr, "usage: seed-libraries SAMPLE.xml CORPUS-DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream sample;
    sample << in.rdbuf();
    const std::string dir = argv[2];
    Write(dir + "/sample.dat", BuildLibraryFile(sample.str(), 0x5A, 0));
    Write(dir + "/sample.xml", sample.str());
    std::string nested = "<ProcessLib><Paths><p id='1' value='a'>";
    for (int i = 0; i < 70; ++i) nested += "<e>";
    Write(dir + "/nested.xml", nested);
    Write(dir + "/tricky.xml",
          "<?xml version='>' ?><r a='&#'/>#65;' b=\"\xE2\"/>\"><!-- </r> --><![CDATA[ </r> ]]>"
          "<\xEF\xBB\xBF q>&#x</q>x41;</q \xEF\xBB\xBF></r>");
    return 0;
}
