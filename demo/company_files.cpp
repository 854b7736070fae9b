#include "demo/company_files.h"

#include "runtime/errors.h"
#include "setup/import/import.h"
#include "setup/reference/reference.h"

namespace demo {

bool load_company_files(const std::vector<const char*>& types, std::vector<std::string>& faults,
                        bool whole_kinds) {
    // The demo is made by the database's rights administrator, who may change the standard
    // concepts: its own settings of them are written without asking the role again.
    const import::StandardLoad administrator;
    // Made in one transaction on a database without employees: no run reads them yet.
    const import::NewCompany made;
    std::vector<reference::Loaded> loaded;
    if (reference::load_files(company_files(), types, "DEMO", loaded, true, whole_kinds) &&
        loaded.size() == types.size())
        return true;
    for (const reference::Loaded& l : loaded)
        if (!l.fault.empty()) faults.push_back("docs/demo-company/" + l.type + ".csv: " + l.fault);
    if (loaded.size() != types.size()) faults.push_back("faltan archivos de la demostración");
    rt::set_error(rt::kRecordNotFound, faults.empty()
                                           ? "los archivos de la demostración no se cargaron"
                                           : faults.back());
    return false;
}

}  // namespace demo
