#include "lint/DocumentLoadCheck.h"

#include "library/ProcessLibData.h"

namespace appatlas {

DocumentLoad CheckDocumentLoads(const std::string& document)
{
    DocumentLoad result;
    ProcessLibData store;
    result.Loads = store.LoadFromText(document.c_str(), document.size());
    if (result.Loads) return result;
    for (const LintFinding& finding : LintLibraryText(document.c_str(), document.size())) {
        if (!finding.Error) continue;
        result.Refusal = finding;
        return result;
    }
    // Lint reports every refusal of the load; should the two ever disagree,
    // the module's own reason still shows.
    result.Refusal.Rule = "load-fails";
    result.Refusal.Error = true;
    result.Refusal.Message = L"the module refuses this library: " + store.LoadFailure();
    return result;
}

}  // namespace appatlas
