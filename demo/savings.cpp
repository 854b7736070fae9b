#include "demo/savings.h"

#include <string>
#include <vector>

#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/emp.h"
#include "data/tables/nvn.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/dates.h"

namespace demo {

bool make_savings_demo() {
    // The voluntary savings and the union agreement's vacation bonus with its fund are
    // concepts of the demo's files (docs/demo-company/), with their variables and groupings.
    // Gloria Rojas belongs to the union SINTRADEMO by her labour record too, under its code
    // "SINT" (her union relation in the employees' file), the relation the union agreement's
    // concepts are chosen by.
    // The union's vacation fund, given back under 0671, and Gloria Rojas's three deposits of
    // 400,000, the first on 16 June 2026.
    if (!upsert(CHE, CHE.CHELLAVE, [] {
            CHE.CLASE_AHE = "FV";
            CHE.DESCRIPCION = "Fondo de vacaciones convencional";
            CHE.CPTO_DEV = "0671";
            CHE.CONCEPTO = "1330";
        })) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (!upsert(AHE, AHE.AHELLAVE, [k] {
                AHE.EMPLEADO = "E007";
                AHE.N_AHORRO = "FV-E007-0" + std::to_string(k + 1);
                AHE.CPTO = "1330";
                AHE.CLASE_AHE = "FV";
                AHE.F_DEPOSITO = rt::make_date(6 + 2 * k, 16, 2026);
                AHE.ACUMULADO = 400'000;
            })) {
            return false;
        }
    }
    // Inés Vargas's voluntary savings account: an instalment of 4 % (in hundredths).
    if (!upsert(AHE, AHE.AHELLAVE, [] {
            AHE.EMPLEADO = "E009";
            AHE.N_AHORRO = "AV-E009-01";
            AHE.CPTO = "0522";
            AHE.CLASE_AHE = "AV";
            AHE.F_DEPOSITO = rt::make_date(9, 1, 2024);
            AHE.VR_CUOTA = 400;
        })) {
        return false;
    }
    // Felipe Díaz's advance of 300,000 on 10 December and the 50,000 Inés Vargas saves of the
    // first fortnight in her account are rows of the demo's file of novelties.
    return true;
}

}  // namespace demo
