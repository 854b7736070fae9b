#include "demo/selfassessment.h"

#include <iterator>
#include <string>
#include <vector>

#include "common/classification.h"
#include "common/sql_literals.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/ser.h"
#include "data/tables/snv.h"
#include "demo/affiliations.h"
#include "demo/company_files.h"
#include "demo/incometax.h"
#include "demo/params.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace demo {

namespace {

struct Novelty {
    const char* employee;
    const char* code;
    rt::Date start;
    std::int32_t days;
    double health, pension, risks;  // the value on each service
};

// The month's novelty of one employee on one service, with the employee's structure and the
// affiliation's reported salary.
bool put_novelty_selfassessment(const Novelty& n, const char* entity, const char* service,
                                double value, std::int32_t calendar) {
    rt::OpenedHere emp(EMP), nvs(NVS);
    EMP.clear();
    EMP.EMPLEADO = n.employee;
    if (!EMP.get(EMP.EMPLLAVE)) return false;
    double salary = 0;
    {
        rt::OpenedHere ese(ESE);
        ESE.clear();
        ESE.EMPLEADO = n.employee;
        ESE.SERVICIO = service;
        if (ESE.get(ESE.ESELLAVE2)) salary = ESE.SAL_REP;
    }
    NVS.clear();
    NVS.ANO = "2026";
    NVS.MES = "12";
    NVS.EMP_SS = entity;
    NVS.SUCURSAL = "PRINCIPAL";
    NVS.SERVICIO = service;
    NVS.EMPLEADO = n.employee;
    NVS.COD_NOVEDAD = n.code;
    NVS.F_INI = n.start;
    NVS.DIAS = n.days;
    NVS.VALOR = value;
    NVS.SALARIO = salary;
    NVS.DOCTO_IDENT = EMP.DOCTO_IDENT.str();
    NVS.TIPO_COTIZANTE = "01";
    NVS.CNSCAT = calendar;
    NVS.TIPO_PLANILLA = "I";
    NVS.TIPO_NOM = EMP.TIPO_NOM.str();
    NVS.CLASE_NOM = EMP.CLASE_NOM.str();
    NVS.DPTO = EMP.DPTO.str();
    NVS.CCOSTO = EMP.CCOSTO.str();
    NVS.AREA = EMP.AREA.str();
    NVS.OFICIO = EMP.OFICIO.str();
    NVS.DIVISION = EMP.DIVISION.str();
    NVS.NROCONTRATO = EMP.NROCONTRATO.str();
    return NVS.add();
}

// Inés Vargas's incapacity on her health affiliation: a general-illness certificate of type
// 1 with its diagnosis, and no certificate number (that would reach the integrated return).
bool mark_incapacity() {
    return rt::thread_connection().exec(
        "UPDATE NVS SET TIPO_I = '1', ORIGEN_I = 'S', COD_ENF = 'J069' WHERE ANO = '2026' AND "
        "MES = '12' AND EMP_SS = " +
        FNSQLFMT(kHealthAdministrator) + " AND SERVICIO = '" + std::string(kHealthService) +
        "' AND EMPLEADO = 'E009' AND COD_NOVEDAD = 'IGE'");
}

}  // namespace

bool make_selfassessment_demo() {
    // The services of health, pension and occupational risk with their rates, and the
    // solidarity fund's table their pension service names, are the standard configuration's
    // files. The demo's administrators write their magnetic media in the demo's format, the
    // others in the system's own, their code the stem of the file's name: the demo's file of
    // administrators over the reference list's.
    // The risk classes and their rates are a file of the standard configuration; the demo's
    // work centre carries its economic activity on class I. The contributor type is the
    // reference list's (reference/TCOT.csv). The codes of the novelties, the cap of the base
    // and the integral salary's share are the standard configuration's file of the
    // self-assessment's settings, with the demo's occupational risk administrator; the demo's
    // people's contributor type, work city, risk class, reported salaries and integral salary
    // are columns of its files of employees and affiliations. Both are the demo's files over
    // the standard rows.
    {
        std::vector<std::string> faults;
        if (!load_company_files({"CTR", "PSS"}, faults)) return false;
    }
    // The novelty codes and the column of each on health, pension and risks (SNV, NPS) are the
    // standard configuration's files.
    // The letter each administrator prints for December's novelty codes is the demo's file.
    {
        std::vector<std::string> faults;
        if (!load_company_files({"LNV"}, faults)) return false;
    }
    // The exoneration of art. 114-1 ET (Tosk:Aplica_CREE, its grouping and base), the
    // novelty of the non-salary pay, the grouping of the time paid, the apprentice's health on
    // the minimum wage and the month's salary by day (Autol:VALIDAHSL) are parameters of the
    // standard configuration's file.
    // The share of an unpaid leave's salary that contributes to health, by year: none on its
    // days (Decreto 780 de 2016 art. 3.2.5.2, the employer exonerated by art. 114-1 of the
    // tax statute). The pension of the days is left to the default: not due.
    // The parameter and its value of 2026 are rows of the standard configuration's files.
    // The integral salary's benefit factor of each year is the standard file's of the system
    // years.

    // The December calendar's novelties, once.
    std::int32_t calendar = 0;
    {
        rt::OpenedHere cat(CAT);
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "I";
        if (!CAT.get(CAT.CATLLAVE)) return false;
        calendar = CAT.CNSCAT;
    }
    {
        rt::OpenedHere nvs(NVS);
        if (!NVS.send_sql("SELECT * FROM NVS WHERE NVS.TIPO_PLANILLA = 'I' AND NVS.CNSCAT = " +
                          FNSQLFMT(static_cast<long long>(calendar)))) {
            return false;
        }
        if (NVS.next()) return mark_incapacity();
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
    }
    using rt::make_date;
    const Novelty novelties[] = {
        {"E005", "ING", make_date(12, 21, 2026), 10, 2100000, 2100000, 2100000},
        {"E008", "RET", make_date(12, 11, 2026), 11, 2700000, 2700000, 2700000},
        {"E007", "VAC", make_date(12, 14, 2026), 8, 746667, 746667, 746667},
        {"E009", "IGE", make_date(12, 3, 2026), 3, 175091, 175091, 175091},
        // The unpaid leaves: no health, pension or risks on their days.
        {"E010", "SLN", make_date(12, 9, 2026), 2, 0, 0, 0},
        {"E011", "SLN", make_date(12, 16, 2026), 1, 0, 0, 0},
        {"E002", "VST", make_date(12, 1, 2026), 0, 1924095, 1924095, 1924095},
        // Karen Londoño is paid by the hour: the month's salary the payroll paid her
        // (2,040,000) above her reported salary's 29 days (2,030,000).
        {"E011", "VST", make_date(12, 1, 2026), 0, 10000, 10000, 10000},
        {"E002", "17", make_date(12, 1, 2026), 0, 4500000, 4500000, 4500000},
    };
    for (const Novelty& n : novelties) {
        if (!put_novelty_selfassessment(n, kHealthAdministrator, kHealthService, n.health,
                                        calendar) ||
            !put_novelty_selfassessment(n, kPensionAdministrator, kPensionService, n.pension,
                                        calendar) ||
            !put_novelty_selfassessment(n, kRiskAdministrator, kRiskService, n.risks, calendar)) {
            return false;
        }
    }
    // Felipe Díaz's raise: the landed health and pension rows carry the new salary in their
    // value and the salary before it, and the risks get the same row.
    {
        rt::OpenedHere nvs(NVS);
        std::vector<std::int32_t> ids;
        if (!NVS.send_sql("SELECT * FROM NVS WHERE NVS.DOCTO_IDENT = '1010000006' AND "
                          "NVS.COD_NOVEDAD = 'VSP'")) {
            return false;
        }
        while (NVS.next()) ids.push_back(NVS.CNSNVS);
        for (std::int32_t id : ids) {
            NVS.clear();
            NVS.CNSNVS = id;
            if (!NVS.get(NVS.NVSLLAVE0) || !NVS.remove()) return false;
        }
    }
    const Novelty raise{"E006", "VSP", make_date(12, 10, 2026), 21, 2300000, 2300000, 2300000};
    if (!put_novelty_selfassessment(raise, kHealthAdministrator, kHealthService, 2300000,
                                    calendar) ||
        !put_novelty_selfassessment(raise, kPensionAdministrator, kPensionService, 2300000,
                                    calendar) ||
        !put_novelty_selfassessment(raise, kRiskAdministrator, kRiskService, 2300000, calendar)) {
        return false;
    }
    return mark_incapacity();
}

}  // namespace demo
