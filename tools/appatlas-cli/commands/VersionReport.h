#pragma once

namespace appatlas {

// appatlas-cli --version [--json]: the tool's version and architecture, then
// the DLL it would load: its full path, architecture and the version from
// its version resource, or why it cannot be loaded. Returns the exit code.
int PrintVersion(bool json);

}  // namespace appatlas
