#include "demo/selfassessment.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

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

    // December's novelties, each on the three administrators, with the certificate of Inés
    // Vargas's incapacity on her health affiliation (no certificate number: that would reach
    // the integrated return) and, last, Felipe Díaz's raise, whose value is the new salary:
    // the demo's file through the import an office reports its month's novelties with.
    std::vector<std::string> faults;
    return load_company_files({"NVS"}, faults);
}

}  // namespace demo
