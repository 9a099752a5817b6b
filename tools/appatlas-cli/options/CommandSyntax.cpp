/*
 * Shared option specs that commands put in their syntax: --json and --library have no one-letter
 * form, while --csv can also be given as -c.
 */
#include "options/CommandSyntax.h"

namespace appatlas {

const OptionSpec kJsonOption = {L"json", 0, nullptr, L"print JSON instead of text"};
const OptionSpec kCsvOption = {L"csv", L'c', nullptr, L"print CSV (RFC 4180: header row, CR LF) instead of text"};
const OptionSpec kLibraryOption = {L"library", 0, L"FILE.dat", L"the data file to use (default: the installed one)"};

}  // namespace appatlas
