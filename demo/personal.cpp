#include "demo/personal.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/pais.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

namespace {

struct Place {
    const char* city;
    const char* city_name;
    const char* department;
    const char* department_name;
    const char* country;
};

}  // namespace

// The employees' places, each added when the database lacks it: a database made by init
// has them and keeps them as they are. A place abroad is its country's, as the reference
// lists name it: Venezuela (VE000) and Spain (ES000).
bool put_places() {
    const struct {
        const char* code;
        const char* name;
        std::uint8_t local;
    } countries[] = {{"CO", "Colombia", 1}, {"VE", "Venezuela", 0}, {"ES", "España", 0}};
    for (const auto& c : countries) {
        if (!add_missing(PAIS, PAIS.PAISLLAVE, [&] {
                PAIS.PAIS = c.code;
                PAIS.NOMBRE = c.name;
                PAIS.IDLOCAL = c.local;
            })) {
            return false;
        }
    }
    const Place places[] = {{"11001", "Bogotá D.C.", "11", "Bogotá D.C.", "CO"},
                            {"05001", "Medellín", "05", "Antioquia", "CO"},
                            {"76001", "Cali", "76", "Valle del Cauca", "CO"},
                            {"VE000", "Venezuela", "VE", "Venezuela", "VE"},
                            {"ES000", "España", "ES", "España", "ES"}};
    for (const Place& p : places) {
        if (!add_missing(DEP, DEP.DEPLLAVE,
                         [&] {
                             DEP.DPTO = p.department;
                             DEP.NOMBRE = p.department_name;
                             DEP.PAIS = p.country;
                         }) ||
            !add_missing(CIU, CIU.CIULLAVE, [&] {
                CIU.CIUDAD = p.city;
                CIU.NOMBRE = p.city_name;
                CIU.DPTO = p.department;
            })) {
            return false;
        }
    }
    return true;
}

bool make_personal_demo() {
    // The places were put before the employees, who name them; the employees' personal data
    // are their file's columns, the jobs and the piece rates the demo's files of them.
    std::vector<std::string> faults;
    return load_company_files({"OFI", "LAB"}, faults);
}

}  // namespace demo
