#include "demo/personal.h"

#include <string>
#include <vector>

#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/ofi.h"
#include "data/tables/pais.h"
#include "data/tables/wad.h"
#include "demo/rows.h"
#include "runtime/dates.h"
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

struct Personal {
    const char* code;
    const char* phone;
    rt::Date born;
    const char* birth_city;
    const char* home_city;
    const char* job;
};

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

// Personal data on the employees already made (only these fields change).
bool put_personal_data() {
    using rt::make_date;
    const Personal people[] = {
        {"E001", "6015550101", make_date(3, 7, 1980), "11001", "11001", "AUX"},
        {"E002", "6045550102", make_date(11, 23, 1975), "05001", "11001", "VEN"},
        {"E003", "6015550103", make_date(1, 30, 1985), "VE000", "11001", "ANA"},
        {"E004", "6015550104", make_date(6, 15, 1970), "11001", "ES000", "GER"},
        {"E005", "6025550105", make_date(9, 2, 1998), "76001", "76001", "AUX"},
        {"E006", "6015550106", make_date(12, 12, 1990), "11001", "11001", "ANA"},
        {"E007", "6045550107", make_date(4, 4, 1988), "05001", "05001", "VEN"},
        {"E008", "6015550108", make_date(8, 19, 1982), "11001", "11001", "VEN"},
        {"E009", "6025550109", make_date(2, 28, 1995), "76001", "11001", "AUX"},
        {"E010", "6015550110", make_date(10, 10, 1979), "11001", "11001", "AUX"},
        {"E011", "6015550111", make_date(5, 20, 1992), "11001", "11001", "AUX"},
    };
    rt::OpenedHere emp(EMP);
    for (const Personal& p : people) {
        EMP.clear();
        EMP.EMPLEADO = p.code;
        if (!EMP.get(EMP.EMPLLAVE)) return false;
        EMP.CLASE_DOCTO = "C";
        EMP.TELEFONO = p.phone;
        EMP.F_NACE = p.born;
        EMP.CIUDAD_N = p.birth_city;
        EMP.CIUDAD = p.home_city;
        EMP.OFICIO = p.job;
        if (!EMP.put()) return false;
    }
    return true;
}

// The piece rates (the generic table "LABOR"): the value of each labour. The codes are four
// characters, the width of the movement's labour field.
bool put_labour_table() {
    const struct {
        const char* code;
        const char* description;
        const char* value;
    } rows[] = {{"EMPQ", "Empaque por caja", "850"}, {"CARG", "Cargue por tonelada", "12500"}};
    for (const auto& r : rows) {
        if (!upsert(WAD, WAD.WADLLAVE, [&] {
                WAD.TABLA = "LABOR";
                WAD.LLAVE1 = r.code;
                WAD.VALOR1 = r.description;
                WAD.VALOR2 = r.value;
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool make_personal_demo() {
    return put_places() && put_jobs() && put_personal_data() && put_labour_table();
}

}  // namespace demo
