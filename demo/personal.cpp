#include "demo/personal.h"

#include <string>
#include <vector>

#include "data/tables/ofi.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

namespace {

bool put_jobs() {
    const struct {
        const char* code;
        const char* description;
    } jobs[] = {{"AUX", "Auxiliar administrativa"},
                {"ANA", "Analista de nómina"},
                {"GER", "Gerente de operaciones"},
                {"VEN", "Vendedor"}};
    for (const auto& j : jobs) {
        if (!upsert(OFI, OFI.OFILLAVE, [&] {
                OFI.OFICIO = j.code;
                OFI.DESCRIPCION = j.description;
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool make_personal_demo() {
    // The places are init's reference lists, the employees' personal data their file's
    // columns; the piece rates the demo's file of them (docs/demo-company/LAB.csv).
    std::vector<std::string> faults;
    return put_jobs() && load_company_files({"LAB"}, faults);
}

}  // namespace demo
