// The electronic payroll document's own pieces, without a database: the CUNE over the
// annex's fields (the one docs/electronic-payroll.md works by hand), the offline checks
// naming the field and rule of each fault, the XML's structure check, and the standard
// configuration's concepts each in one group.
#include "electronic/document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "electronic/annex.h"
#include "electronic/checks.h"
#include "electronic/colombia_time.h"
#include "electronic/concept_groups.h"
#include "electronic/cune.h"
#include "electronic/schema.h"
#include "electronic/settings.h"
#include "electronic/xml.h"

namespace document_test {

using namespace electronic;

// A line of the document: its concept, text, group, days, hours, value and rate.
Line line(const char* code, const char* text, const char* group, double days, double hours,
          double value, double rate = 0) {
    Line l;
    l.concept_code = code;
    l.description = text;
    l.group = group;
    l.days = days;
    l.hours = hours;
    l.value = value;
    l.rate = rate;
    return l;
}

// The office's T01 of January 2027 as docs/electronic-payroll.md writes it.
Document january_t01() {
    Document d;
    d.year = "2027";
    d.month = "01";
    d.employer = {"OFICINA CONTABLE DEL CENTRO SAS",
                  "900123456",
                  "8",
                  "CO",
                  "11",
                  "11001",
                  "Calle 10 # 5-20",
                  ""};
    Worker& w = d.worker;
    w.code = "T01";
    w.worker_type = "01";
    w.document_type = "13";
    w.document_number = "1010202030";
    w.first_surname = "PEREZ";
    w.second_surname = "GOMEZ";
    w.first_name = "ANA";
    w.department = "11";
    w.city = "11001";
    w.address = "Carrera 7 # 12-40";
    w.contract_type = "2";
    w.salary = 1900000;
    w.hired = rt::make_date(3, 1, 2024);
    w.payment_method = kBankDeposit;
    w.account = "123456789";
    w.bank = "BANCO UNO";
    w.account_type = "Ahorros";
    d.period_from = rt::make_date(1, 1, 2027);
    d.period_to = rt::make_date(1, 31, 2027);
    d.payroll_period = "4";
    d.time_worked = 1068;
    d.payment_dates = {rt::make_date(1, 15, 2027), rt::make_date(1, 31, 2027)};
    d.earnings = {line("0001", "Salario básico", "Basico", 30, 0, 1900000),
                  line("0020", "Subsidio de transporte", "Transporte", 30, 0, 270000)};
    d.deductions = {line("1001", "Aporte salud empleado", "Salud", 0, 0, 76000, 4),
                    line("1002", "Aporte pensión empleado", "FondoPension", 0, 0, 76000, 4)};
    Numbering& n = d.numbering;
    n.prefix = "NE";
    n.consecutive = 1;
    n.number = "NE1";
    n.software_id = "56f2ae4e-9812-4fad-9255-08fcfcd5ccb0";
    n.software_pin = "75315";
    n.environment = "2";
    n.date = "2027-02-03";
    n.time = "10:15:00-05:00";
    n.cune = cune(d);
    return d;
}

TEST(ElectronicCune, IsTheHashOfTheAnnexFieldsInOrderAsWorkedByHand) {
    const Document d = january_t01();
    // NumNE FecNE HorNE ValDev ValDed ValTolNE NitNE DocEmp TipoXML SoftwarePin TipAmb.
    EXPECT_EQ(cune_input(d),
              "NE12027-02-0310:15:00-05:002170000.00152000.002018000.00900123456101020203010275315"
              "2");
    // sha384sum of that text (docs/electronic-payroll.md).
    EXPECT_EQ(d.numbering.cune,
              "7ea2a5b589e932b4f33849d60c8b3022b0bc9938e7441a98db5f7ca7ccabf00908c6b16e55e0f9b90c19"
              "50eb52f5d54b");
    // A deleting note carries no amounts and no employee; its kind is the note's.
    Document note = d;
    note.type_xml = kAdjustment;
    note.predecessor.note_type = "2";
    EXPECT_EQ(cune_input(note), "NE12027-02-0310:15:00-05:000.000.000.009001234560103753152");
}

// The notes of docs/electronic-payroll.md worked by hand: NE4 replaces NE1 with the same
// figures on 10 February, its TiempoLaborado in commercial days; NE5 deletes NE4 on the 12th,
// with no amounts, no employee and no period.
TEST(ElectronicCune, TheReplacingAndTheDeletingNoteAsWorkedByHand) {
    Document replacing = january_t01();
    replacing.type_xml = kAdjustment;
    replacing.predecessor = {"NE1", replacing.numbering.cune, "2027-02-03", "1"};
    replacing.numbering.consecutive = 4;
    replacing.numbering.number = "NE4";
    replacing.numbering.date = "2027-02-10";
    replacing.numbering.time = "10:30:00-05:00";
    replacing.time_worked = time_worked(replacing.worker.hired, replacing.period_to);
    EXPECT_EQ(replacing.time_worked, 1050);
    EXPECT_EQ(cune_input(replacing),
              "NE42027-02-1010:30:00-05:002170000.00152000.002018000.00900123456101020203010375315"
              "2");
    EXPECT_EQ(cune(replacing),
              "87db5a01aa5191fc047d88ca6f6424c7f051596f217b187ef99e5650a93e00128404a2eeb906283cf3"
              "ee389ee245c328");
    Document deleting = replacing;
    deleting.predecessor = {"NE4", cune(replacing), "2027-02-10", "2"};
    deleting.numbering.consecutive = 5;
    deleting.numbering.number = "NE5";
    deleting.numbering.date = "2027-02-12";
    deleting.numbering.time = "09:00:00-05:00";
    EXPECT_EQ(cune_input(deleting), "NE52027-02-1209:00:00-05:000.000.000.009001234560103753152");
    EXPECT_EQ(cune(deleting),
              "cc47d233b53f3811075affeec63ff6b276ce3674f1291d8365ffe8e0947672643184957d47ccca3fda"
              "26835b82bd7f0f");
    deleting.numbering.cune = cune(deleting);
    const std::string xml = document_xml(deleting);
    EXPECT_EQ(xml.find("TiempoLaborado"), std::string::npos);
    EXPECT_EQ(schema_faults(xml), std::vector<std::string>{});
}

// Each fault names its field and its rule; a sound document has none.
TEST(ElectronicChecks, EachFaultNamesTheEmployeeTheFieldAndTheRule) {
    EXPECT_TRUE(check_document(january_t01()).empty());
    struct Case {
        const char* what;
        void (*spoil)(Document&);
        const char* field;
    };
    const std::vector<Case> cases = {
        {"NIT vacío", [](Document& d) { d.employer.nit.clear(); }, "NIT del empleador"},
        {"DV ajeno", [](Document& d) { d.employer.check_digit = "3"; }, "DV del empleador"},
        {"municipio de otro departamento", [](Document& d) { d.employer.city = "05001"; },
         "MunicipioCiudad del empleador"},
        {"tipo de cotizante fuera de la lista", [](Document& d) { d.worker.worker_type = "99"; },
         "TipoTrabajador"},
        {"documento sin código", [](Document& d) { d.worker.document_type.clear(); },
         "TipoDocumento"},
        {"sin número de documento", [](Document& d) { d.worker.document_number.clear(); },
         "NumeroDocumento"},
        {"contrato sin código", [](Document& d) { d.worker.contract_type = "9"; }, "TipoContrato"},
        {"sin salario", [](Document& d) { d.worker.salary = 0; }, "Sueldo"},
        {"ingreso después del mes", [](Document& d) { d.worker.hired = rt::make_date(2, 1, 2027); },
         "FechaIngreso"},
        {"retiro fuera del mes", [](Document& d) { d.worker.retired = rt::make_date(2, 5, 2027); },
         "FechaRetiro"},
        {"sin fechas de pago", [](Document& d) { d.payment_dates.clear(); }, "FechasPagos"},
        {"pago antes del mes",
         [](Document& d) { d.payment_dates.push_back(rt::make_date(12, 31, 2026)); }, "FechaPago"},
        {"deducciones mayores que lo devengado",
         [](Document& d) {
             d.deductions.push_back(line("1200", "Préstamo", "Deuda", 0, 0, 3000000));
         },
         "ComprobanteTotal"},
        {"número que no es el prefijo y el consecutivo",
         [](Document& d) { d.numbering.number = "NE2"; }, "Numero"},
        {"ambiente desconocido", [](Document& d) { d.numbering.environment = "3"; }, "Ambiente"},
    };
    for (const Case& c : cases) {
        Document d = january_t01();
        c.spoil(d);
        const std::vector<Failure> f = check_document(d);
        ASSERT_EQ(f.size(), 1u) << c.what;
        EXPECT_EQ(f[0].employee, "T01") << c.what;
        EXPECT_EQ(f[0].field, c.field) << c.what;
        EXPECT_FALSE(f[0].rule.empty()) << c.what;
        EXPECT_EQ(f[0].text().rfind(std::string("empleado T01, campo ") + c.field + ": ", 0), 0u)
            << f[0].text();
    }
}

// The kept document against the payroll now: the same passes; a month whose pay changed
// after the document was made is named by its CUNE and its totals.
TEST(ElectronicChecks, AKeptDocumentIsRecomputedAgainstThePayroll) {
    const Document d = january_t01();
    const KeptFigures kept{d.numbering.cune, document_xml(d), d.earned(), d.deducted(), d.total()};
    EXPECT_TRUE(check_kept(d, kept).empty());
    Document changed = d;
    changed.earnings[0].value = 1950000;
    std::set<std::string> fields;
    for (const Failure& f : check_kept(changed, kept)) fields.insert(f.field);
    EXPECT_EQ(fields, (std::set<std::string>{"CUNE", "DevengadosTotal"}));
    // Another PIN gives another CUNE.
    Document pin = d;
    pin.numbering.software_pin = "11111";
    ASSERT_EQ(check_kept(pin, kept).size(), 1u);
    EXPECT_EQ(check_kept(pin, kept)[0].field, "CUNE");
}

std::string replaced(std::string xml, const std::string& from, const std::string& to) {
    const std::size_t at = xml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) xml.replace(at, from.size(), to);
    return xml;
}

// The XML the program writes holds the structure; each spoiled form is named.
TEST(ElectronicStructure, TheDocumentAndItsNotesHoldTheAnnexOrder) {
    Document d = january_t01();
    d.earnings.push_back(line("0030", "Horas extras diurnas", "HED", 0, 4, 45238.10, 25));
    d.earnings.push_back(line("0140", "Vacaciones disfrutadas", "VacacionesComunes", 3, 0, 190000));
    d.earnings.back().from = rt::make_date(1, 20, 2027);
    d.earnings.back().to = rt::make_date(1, 22, 2027);
    d.deductions.push_back(line("1100", "Retención", "RetencionFuente", 0, 0, 10000));
    const std::string xml = document_xml(d);
    EXPECT_EQ(structure_faults(xml), std::vector<std::string>{});
    EXPECT_NE(xml.find("<HEDs><HED Cantidad=\"4\" Porcentaje=\"25.00\" Pago=\"45238.10\"/></HEDs>"),
              std::string::npos);
    EXPECT_NE(xml.find("<DevengadosTotal>2405238.10</DevengadosTotal>"), std::string::npos);
    EXPECT_NE(xml.find("<ComprobanteTotal>2243238.10</ComprobanteTotal>"), std::string::npos);

    Document note = d;
    note.type_xml = kAdjustment;
    note.predecessor = {"NE1", d.numbering.cune, "2027-02-03", "1"};
    EXPECT_EQ(structure_faults(document_xml(note)), std::vector<std::string>{});
    note.predecessor.note_type = "2";
    const std::string deleting = document_xml(note);
    EXPECT_EQ(structure_faults(deleting), std::vector<std::string>{});
    EXPECT_EQ(deleting.find("<Trabajador"), std::string::npos);

    struct Case {
        const char* what;
        std::string xml;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"sin salud", replaced(xml, "<Salud Porcentaje=\"4.00\" Deduccion=\"76000.00\"/>", ""),
         "falta Salud"},
        {"trabajador sin documento", replaced(xml, " NumeroDocumento=\"1010202030\"", ""),
         "a Trabajador le falta el atributo NumeroDocumento"},
        {"total con tres decimales",
         replaced(xml, "<ComprobanteTotal>2243238.10", "<ComprobanteTotal>2243238.100"),
         "ComprobanteTotal no es un valor con dos decimales"},
        {"empleador antes del periodo",
         replaced(replaced(xml, "<Empleador ", "<X "), "<Periodo ", "<Empleador "), "Periodo"},
        {"otra raíz", "<Factura/>", "la raíz Factura"},
        {"no es XML", "<NominaIndividual", "el XML no se puede leer"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = structure_faults(c.xml);
        ASSERT_FALSE(faults.empty()) << c.what;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
    }
}

// Every concept of the standard configuration's table goes to one group of the document
// (or is left out as paying the employee nothing), on the side its class says.
TEST(ElectronicConcepts, EveryStandardConceptHasItsGroupOnItsSide) {
    std::ifstream in(std::string(NOMINA_SOURCE_DIR) + "/docs/standard-configuration.md");
    ASSERT_TRUE(in.good());
    const std::regex row(R"(^\| (\d{4}) \| [^|]+ \| (devengo|deducción) \|)");
    std::string line;
    int seen = 0;
    for (std::smatch m; std::getline(in, line);) {
        if (!std::regex_search(line, m, row)) continue;
        ++seen;
        const auto it = standard_concept_groups().find(m[1]);
        ASSERT_NE(it, standard_concept_groups().end()) << "concepto " << m[1] << " sin grupo";
        if (it->second == kLeftOut) continue;
        const Group* g = group_named(it->second);
        ASSERT_NE(g, nullptr) << m[1] << " " << it->second;
        EXPECT_EQ(g->deduction, m[2] == "deducción") << "concepto " << m[1];
    }
    EXPECT_GT(seen, 60);
    // And no group is named twice.
    std::set<std::string> names;
    for (const Group& g : groups()) EXPECT_TRUE(names.insert(g.name).second) << g.name;
}

// Colombia's clock is UTC-5 whatever the machine's zone: the same instant gives the same
// FechaGen and HoraGen on a machine fourteen hours ahead of UTC, one behind and one in UTC,
// across midnight and the year's end too.
TEST(ElectronicClock, ColombiasDateAndTimeWhateverTheMachinesZone) {
    const char* before = std::getenv("TZ");
    const std::string kept = before ? before : "";
    struct Case {
        std::time_t utc;
        const char *date, *time;
    };
    const std::vector<Case> cases = {
        {1801667700, "2027-02-03", "10:15:00-05:00"},  // 2027-02-03 15:15:00 UTC
        {1798772400, "2026-12-31", "22:00:00-05:00"},  // 2027-01-01 03:00:00 UTC
        {1798761600, "2026-12-31", "19:00:00-05:00"},  // 2027-01-01 00:00:00 UTC
        {1798779599, "2026-12-31", "23:59:59-05:00"},  // 2027-01-01 04:59:59 UTC
    };
    for (const char* zone : {"XYZ-14", "ABC1", "UTC0"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (const Case& c : cases) {
            const ColombiaTime t = colombia_time(c.utc);
            EXPECT_EQ(t.date, c.date) << zone << " " << c.utc;
            EXPECT_EQ(t.time, c.time) << zone << " " << c.utc;
            EXPECT_EQ(t.date_time(), std::string(c.date) + "T" + c.time);
        }
    }
    if (before)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// TiempoLaborado counts commercial time, years of 360 days and months of 30: the demo's
// E001 (hired 1 February 2022) to the end of December 2026 and E008 (hired 23 March 2021,
// retired 11 December 2026), as the annex's example of its rule counts them.
TEST(ElectronicTimeWorked, CountsYearsOf360DaysAndMonthsOf30) {
    struct Case {
        const char* what;
        rt::Date hired, end;
        long days;
    };
    const std::vector<Case> cases = {
        {"E001 al fin de diciembre", rt::make_date(2, 1, 2022), rt::make_date(12, 31, 2026), 1770},
        {"E008 a su retiro", rt::make_date(3, 23, 2021), rt::make_date(12, 11, 2026), 2059},
        {"un mes de 31 días entero", rt::make_date(1, 1, 2027), rt::make_date(1, 31, 2027), 30},
        {"febrero entero", rt::make_date(2, 1, 2027), rt::make_date(2, 28, 2027), 30},
        {"ingreso un 31", rt::make_date(1, 31, 2027), rt::make_date(2, 28, 2027), 1 + 30},
        {"un solo día", rt::make_date(3, 10, 2027), rt::make_date(3, 10, 2027), 1},
        {"retiro a mitad de mes", rt::make_date(3, 1, 2027), rt::make_date(3, 15, 2027), 15},
        {"sin ingreso", rt::Date(), rt::make_date(3, 15, 2027), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(time_worked(c.hired, c.end), c.days) << c.what;
}

// The root carries every namespace of the annex's (NIE901) with an empty SchemaLocation; the
// required SegundoApellido is there, empty, for a worker of one surname; Novedad carries its
// CUNENov; the note names its own version text.
TEST(ElectronicStructure, TheRootTheOneSurnameWorkerTheNoveltyAndTheNotesVersion) {
    Document d = january_t01();
    d.worker.second_surname.clear();
    const std::string xml = document_xml(d);
    for (const std::string& part :
         {std::string("xmlns:xs=\"http://www.w3.org/2001/XMLSchema-instance\""),
          std::string("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
          std::string(" SchemaLocation=\"\" "),
          std::string("PrimerApellido=\"PEREZ\" "
                      "SegundoApellido=\"\" "),
          std::string("<Novedad CUNENov=\"\">false</Novedad>"),
          std::string("Version=\"V1.0: Documento Soporte de Pago de Nómina Electrónica\"")})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    EXPECT_EQ(schema_faults(xml), std::vector<std::string>{});
    for (const char* kind : {"1", "2"}) {
        Document note = d;
        note.type_xml = kAdjustment;
        note.predecessor = {"NE1", d.numbering.cune, "2027-02-03", kind};
        const std::string n = document_xml(note);
        EXPECT_NE(n.find("Version=\"V1.0: Nota de Ajuste de Documento Soporte de Pago de Nómina "
                         "Electrónica\""),
                  std::string::npos)
            << n;
        EXPECT_NE(n.find(" SchemaLocation=\"\" "), std::string::npos) << n;
        EXPECT_EQ(n.find("<Novedad"), std::string::npos) << n;
        EXPECT_EQ(schema_faults(n), std::vector<std::string>{}) << kind;
    }
}

// The number is the prefix and the consecutive with nothing else (NIE012): a prefix with a
// dash or a blank is refused before any number is given.
TEST(ElectronicStructure, APrefixWithADashNeverGoesIntoTheNumber) {
    Settings s;
    s.range_from = 1;
    s.range_to = 100;
    s.software_id = "56f2ae4e-9812-4fad-9255-08fcfcd5ccb0";
    s.software_pin = "75315";
    s.environment = kTestSet;
    for (const char* good : {"NE", "NOM2027", "A1"}) {
        s.prefix = good;
        EXPECT_EQ(numbering_fault(s), "") << good;
    }
    for (const char* bad : {"NE-", "N E", "NE_", "NE."}) {
        s.prefix = bad;
        EXPECT_NE(numbering_fault(s).find("regla NIE012"), std::string::npos) << bad;
    }
}

// Every document the tests make validates against the schema written from the annex's
// tables; a document that breaks it (a required attribute dropped, an element out of its
// place or missing, a format or a code outside its list) is named by it.
TEST(ElectronicSchema, TheDocumentsValidateAndEachBrokenFormFails) {
    Document d = january_t01();
    d.earnings.push_back(line("0030", "Horas extras diurnas", "HED", 0, 4, 45238.10, 25));
    d.earnings.push_back(line("0140", "Vacaciones disfrutadas", "VacacionesComunes", 3, 0, 190000));
    d.earnings.back().from = rt::make_date(1, 20, 2027);
    d.earnings.back().to = rt::make_date(1, 22, 2027);
    d.earnings.push_back(line("0104", "Prima de servicios", "Primas", 180, 0, 950000));
    Line leave = line("APE 7", "Licencia no remunerada", "LicenciaNR", 2, 0, 0);
    leave.from = rt::make_date(1, 11, 2027);
    leave.to = rt::make_date(1, 12, 2027);
    d.earnings.push_back(leave);
    d.deductions.push_back(line("1400", "Embargo judicial", "EmbargoFiscal", 0, 0, 50000));
    d.deductions.push_back(line("1100", "Retención", "RetencionFuente", 0, 0, 10000));
    const std::string xml = document_xml(d);
    ASSERT_EQ(schema_faults(xml), std::vector<std::string>{});
    // The garnishment in EmbargoFiscal (NIE181), the unpaid leave as LicenciaNR, no pay.
    EXPECT_NE(xml.find("<EmbargoFiscal>50000.00</EmbargoFiscal></Deducciones>"), std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("<OtrasDeducciones"), std::string::npos);
    EXPECT_NE(xml.find("<LicenciaNR FechaInicio=\"2027-01-11\" FechaFin=\"2027-01-12\" "
                       "Cantidad=\"2\"/>"),
              std::string::npos)
        << xml;
    struct Case {
        const char* what;
        std::string xml;
    };
    const std::vector<Case> cases = {
        {"sin el atributo obligatorio Consecutivo", replaced(xml, " Consecutivo=\"1\"", "")},
        {"sin el atributo obligatorio TipoContrato", replaced(xml, " TipoContrato=\"2\"", "")},
        {"sin SegundoApellido", replaced(xml, " SegundoApellido=\"GOMEZ\"", "")},
        {"sin SchemaLocation", replaced(xml, " SchemaLocation=\"\"", "")},
        {"la hora en otra zona", replaced(xml, "10:15:00-05:00", "10:15:00+00:00")},
        {"un tipo de documento fuera de la lista",
         replaced(xml, "TipoDocumento=\"13\"", "TipoDocumento=\"99\"")},
        {"un valor con tres decimales",
         replaced(xml, "SueldoTrabajado=\"1900000.00\"", "SueldoTrabajado=\"1900000.000\"")},
        {"un CUNE corto", replaced(xml, "CUNE=\"" + d.numbering.cune, "CUNE=\"abc")},
        {"Deducciones sin Salud",
         replaced(xml, "<Salud Porcentaje=\"4.00\" Deduccion=\"76000.00\"/>", "")},
        {"Novedad sin CUNENov", replaced(xml, " CUNENov=\"\"", "")},
        {"el empleador antes del trabajador",
         replaced(replaced(xml, "<Empleador ", "<X "), "<Trabajador ", "<Empleador ")},
    };
    for (const Case& c : cases) EXPECT_FALSE(schema_faults(c.xml).empty()) << c.what;
}

// The kept XML is what check reads: an unsigned document edited after it was made fails,
// though its CUNE and totals as kept still agree with the payroll.
TEST(ElectronicChecks, AnEditedUnsignedDocumentFailsTheCheck) {
    const Document d = january_t01();
    const std::string xml = document_xml(d);
    KeptFigures kept{d.numbering.cune, xml, d.earned(), d.deducted(), d.total()};
    EXPECT_TRUE(check_kept(d, kept).empty());
    kept.xml = replaced(xml, "NumeroCuenta=\"123456789\"", "NumeroCuenta=\"987654321\"");
    std::set<std::string> fields;
    for (const Failure& f : check_kept(d, kept)) fields.insert(f.field);
    EXPECT_EQ(fields, std::set<std::string>{"XML"});
}

// Judicial garnishments, alimony's too, go to EmbargoFiscal (NIE181), not to another
// deduction.
TEST(ElectronicConcepts, GarnishmentsGoToEmbargoFiscal) {
    for (const char* code : {"1400", "1401"})
        EXPECT_EQ(standard_concept_groups().at(code), "EmbargoFiscal") << code;
}

}  // namespace document_test
