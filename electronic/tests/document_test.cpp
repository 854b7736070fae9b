// The electronic payroll document's own pieces, without a database: the CUNE over the
// annex's fields (the one docs/electronic-payroll.md works by hand), the offline checks
// naming the field and rule of each fault, the XML's structure check, and the standard
// configuration's concepts each in one group.
#include "electronic/document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "electronic/annex.h"
#include "electronic/checks.h"
#include "electronic/concept_groups.h"
#include "electronic/cune.h"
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
                  "Calle 10 # 5-20"};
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

}  // namespace document_test
