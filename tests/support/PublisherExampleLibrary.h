#pragma once
#include <string>

namespace appatlas {

// A small library as an author writes it from the format's description
// alone, with the mistakes that are easy to make there: seven setup.exe
// entries told apart by folder, company and signer (a folder entry that
// also carries the company of a company-decided one, two entries sharing a
// folder, a repeated id), an editor both installed and portable next to a
// second program of that name, a signer text entered twice, a few Windows
// programs, and a group named with a whole path. One element per line.
std::string PublisherExampleLibrary();

}  // namespace appatlas
