#include "demo/company.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/basis.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/esso.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/accounting.h"
#include "demo/adjustments.h"
#include "demo/affiliations.h"
#include "demo/allowances.h"
#include "demo/average.h"
#include "demo/closing.h"
#include "demo/company_files.h"
#include "demo/conceptvars.h"
#include "demo/contributions.h"
#include "demo/current_account.h"
#include "demo/documents.h"
#include "demo/export.h"
#include "demo/garnishment.h"
#include "demo/generated.h"
#include "demo/insurance.h"
#include "demo/integrated.h"
#include "demo/inventory.h"
#include "demo/loans.h"
#include "demo/params.h"
#include "demo/payment_order.h"
#include "demo/payroll.h"
#include "demo/periods.h"
#include "demo/personal.h"
#include "demo/pila_posting.h"
#include "demo/posting.h"
#include "demo/provisions.h"
#include "demo/rows.h"
#include "demo/salary.h"
#include "demo/savings.h"
#include "demo/selfassessment.h"
#include "demo/seniority.h"
#include "demo/settlement.h"
#include "demo/structure.h"
#include "demo/treasury.h"
#include "demo/vacation.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/import/csv.h"
#include "setup/reference/reference.h"
#include "year/periods_before.h"
#include "year/year.h"

namespace demo {

bool put_employee(const EmployeeRow& e, std::string_view payroll_type,
                  std::string_view payroll_class) {
    return upsert(EMP, EMP.EMPLLAVE, [&] {
        EMP.EMPLEADO = e.code;
        EMP.NOMBRE = e.first_name;
        EMP.APELLIDO = e.last_name;
        EMP.DOCTO_IDENT = e.document;
        EMP.TIPO_NOM = payroll_type;
        EMP.CLASE_NOM = payroll_class;
        EMP.F_INGRESO = e.hired;
        EMP.F_ANTIGUEDAD = e.hired;
        EMP.F_RETIRO = e.retired;
        EMP.DIVISION = e.division;
        EMP.ESTADO = e.retired ? "R" : "";  // blank: active
    });
}

bool put_yearly_value(std::string_view year, std::string_view key, double v1, double v2, double v3,
                      std::string_view description) {
    return upsert(ESSO, ESSO.ESSOLLAVE1, [&] {
        ESSO.ANO = year;
        ESSO.SERVICIO = key;
        ESSO.VALOR1 = v1;
        ESSO.VALOR2 = v2;
        ESSO.VALOR3 = v3;
        ESSO.DESCRIPCION = description;
    });
}

bool put_system_year(std::string_view year, double minimum_wage) {
    return upsert(VSY, VSY.VSYLLAVE, [&] {
        VSY.ANO = year;
        VSY.SAL_MIN_LEGA = minimum_wage;
        VSY.SAL_MIN_EMPR = minimum_wage;
        VSY.SAL_MIN_CONV = minimum_wage;
        // The ordinary day type, by which absences and incapacities come off worked days.
        VSY.CLASE_DIA = "H";
    });
}

bool put_fortnights(long year, std::string_view payroll_type, std::string_view payroll_class) {
    for (long month = 1; month <= 12; ++month) {
        for (long period = 1; period <= 2; ++period) {
            bool ok = upsert(CPR, CPR.CPRLLAVE, [&] {
                CPR.TIPO_NOM = payroll_type;
                CPR.CLASE_NOM = payroll_class;
                CPR.ANO = rt::num_text(year);
                CPR.MES = rt::format_number(static_cast<double>(month), "@N02");
                CPR.PERIODO = rt::num_text(period);
                CPR.F_INI = rt::make_date(month, period == 1 ? 1 : 16, year);
                CPR.F_FIN = period == 1 ? rt::make_date(month, 15, year)
                                        : rt::make_date(month + 1, 0, year);
                CPR.MES_CONTABLE = rt::format_number(static_cast<double>(month), "@N02");
                // The demo runs December 2026: every period before it is closed.
                CPR.ESTADO = CPR.F_FIN < rt::make_date(12, 1, 2026) ? "1" : "";
                // Condition 1: the month's second fortnight.
                CPR.CON_PER_01 = period == 2 ? "S" : "";
                // Condition 6: the fortnight that ends a semester (June's and December's
                // second), the one the service bonus is paid in.
                CPR.CON_PER_06 = period == 2 && (month == 6 || month == 12) ? "S" : "";
                // Condition 4: the month's first fortnight.
                CPR.CON_PER_04 = period == 1 ? "S" : "";
            });
            if (!ok) return false;
        }
    }
    return true;
}

bool check_configuration(std::vector<std::string>& findings) {
    std::vector<GroupingWithoutConcept> rows;
    if (!groupings_without_concepts(rows)) return false;
    for (const GroupingWithoutConcept& r : rows) {
        findings.push_back("la agrupación " + r.grouping + " nombra el concepto " + r.concept_code +
                           ", que no existe");
    }
    return true;
}

namespace {

// The yearly legal values of the years known (ESSO: minimum wage, transport subsidy and tax
// value unit) and the system years (VSY) the configuration computes, from the standard
// configuration's files through the import (rows already there are kept).
bool put_legal_years(Summary& out, const std::string& user) {
    std::vector<reference::Loaded> loaded;
    if (!reference::load_standard({"ESSO", "VSY"}, user, loaded) || loaded.size() < 2) {
        for (const reference::Loaded& l : loaded)
            if (!l.fault.empty()) out.failed_checks.push_back(l.type + ": " + l.fault);
        rt::set_error(rt::kRecordNotFound, "los valores legales anuales no se cargaron");
        return false;
    }
    out.yearly_values += loaded.front().rows;
    out.system_years += loaded.back().rows;
    return true;
}

// The standard configuration's files (surcharges, the payroll class, the concepts with their
// variables and groupings, incapacity, absence and contract types, retirement reasons) through
// the import, as init loads them; rows already there (init's, the demo's own) are kept. A file that
// does not load leaves its fault to tell.
bool load_standard_files(Summary& out) {
    std::vector<reference::Loaded> loaded;
    if (reference::load_standard("DEMO", loaded)) return true;
    for (const reference::Loaded& l : loaded)
        if (!l.fault.empty()) out.failed_checks.push_back(l.type + ": " + l.fault);
    rt::set_error(rt::kRecordNotFound, "la configuración estándar no se cargó");
    return false;
}

// The payroll types, identity documents and contributor types, the places and the family
// funds the employees' file names (reference lists: the countries before their departments,
// these before their municipalities and these before the funds that name them) and the
// standard contract types, as init loads them: on a database made by init they are there
// already and kept.
bool load_reference_rows(Summary& out) {
    std::vector<reference::Loaded> loaded;
    if (!reference::load({"TNM", "DCT", "TCOT", "PAIS", "DEP", "CIU", "CCF"}, "DEMO", loaded) ||
        !reference::load_standard({"CTB"}, "DEMO", loaded)) {
        for (const reference::Loaded& l : loaded)
            if (!l.fault.empty()) out.failed_checks.push_back(l.type + ": " + l.fault);
        rt::set_error(rt::kRecordNotFound,
                      "los tipos de nómina y de contrato y los lugares no se cargaron");
        return false;
    }
    return true;
}

// The demo's payroll calendar of 2025 and 2026, made as open-year makes a year; every
// period before the demo's December 2026 closed.
bool put_demo_calendar(Summary& out) {
    for (long y : {2025L, 2026L}) {
        // A year whose fortnights are there already (a test's) keeps them.
        rt::PreparedStatement* ps = rt::thread_connection().acquire(
            "SELECT COUNT(*) FROM CPR WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '" +
            std::to_string(y) + "'");
        if (!ps) return false;
        const bool there = ps->st.step() == rt::kStepRow && ps->st.column_int(0) > 0;
        rt::thread_connection().release(ps);
        if (there) {
            out.periods += 24;
            continue;
        }
        std::string why;
        if (!year::write_payroll_calendar(y, "01", "01", out.periods, why)) {
            if (!why.empty()) rt::set_error(rt::kRecordNotFound, why);
            return false;
        }
    }
    // The fortnights before December, which the demo never ran, closed as an office closes
    // those its former system paid (close-payroll --anteriores): their history comes in after.
    // No run lock: no other process sees the demo's employees before its transaction ends.
    year::ClosedBefore closed;
    std::string why;
    switch (year::close_periods_before_held("01", "01", "2026", "12", "1", closed, why)) {
        case year::ClosingBefore::Closed:
        case year::ClosingBefore::NoneOpen:
            return true;
        case year::ClosingBefore::Refused:
        case year::ClosingBefore::Held:
            rt::set_error(rt::kRecordNotFound, why);
            return false;
        case year::ClosingBefore::Failed:
            break;
    }
    if (rt::error_code() == rt::kNoError) rt::set_error(rt::kRecordNotFound, why);
    return false;
}

}  // namespace

bool make_company(Summary& out, long employees) {
    rt::Connection& c = rt::thread_connection();
    if (!c.begin()) return false;
    auto fail = [&c] {
        std::string why = rt::driver_message();
        int code = rt::error_code();
        c.rollback();
        rt::set_error(code, why);
        return false;
    };
    // Inside the write transaction: two demos at once take turns, and the second finds the
    // first's company. A server lets both count at once unless they queue for a lock first.
    if (c.postgres() &&
        !c.exec("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '/demo'))")) {
        return fail();
    }
    {
        rt::PreparedStatement* ps = c.acquire("SELECT COUNT(*) FROM EMP");
        if (!ps) return fail();
        const int rc = ps->st.step();
        out.existing = rc == rt::kStepRow ? static_cast<long>(ps->st.column_int(0)) : 0;
        c.release(ps);
        if (rc != rt::kStepRow) return fail();
        if (out.existing > 0) return c.commit() || fail();
    }
    // Yearly legal values: minimum wage, transport subsidy, tax value unit.
    if (!put_legal_years(out, "DEMO")) return fail();
    // The reference rows and the payroll class the employees name, then the demo's employees
    // from its file.
    if (!load_reference_rows(out) || !make_periods_demo() ||
        !load_company_files({"EMP"}, out.failed_checks))
        return fail();
    std::vector<std::string> codes;
    for (const reference::File& f : company_files()) {
        if (std::string_view(f.type) != "EMP") continue;
        for (std::vector<std::string>& row : import::columns_of(f.text, {"EMPLEADO"}))
            codes.push_back(std::move(row[0]));
    }
    out.employees = static_cast<long>(codes.size());
    // The company's payroll type and class, concepts and their variables, parameters and
    // organisational structure, the withholding table and the seniority tables.
    if (!put_demo_calendar(out) || !make_conceptvars_demo() ||
        !load_company_files({"OGR"}, out.failed_checks) || !load_standard_files(out) ||
        !make_structure_demo() || !make_contributions_demo() || !make_salary_demo() ||
        !make_average_demo() || !make_personal_demo() || !make_affiliations_demo() ||
        !make_settlement_demo() || !make_vacation_demo() || !make_absences_demo() ||
        !make_loans_demo() || !make_payroll_demo() || !make_closing_demo() ||
        !make_allowances_demo() || !make_savings_demo() || !make_garnishment_demo() ||
        !make_selfassessment_demo() || !make_integrated_demo() || !make_documents_demo() ||
        !make_accounting_demo() || !make_treasury_demo() || !make_payment_order_demo() ||
        !make_insurance_demo() || !make_posting_demo() || !make_provisions_demo() ||
        !make_export_demo() || !make_inventory_demo() || !make_current_account_demo() ||
        !make_adjustments_demo() || !make_pila_posting_demo()) {
        return fail();
    }
    // A base that names a concept no longer there leaves it out without a word: the demo is
    // not made.
    if (!check_configuration(out.failed_checks)) return fail();
    if (!out.failed_checks.empty()) {
        c.rollback();
        return false;
    }
    if (!add_generated_employees(codes, employees)) return fail();
    if (employees > out.employees) out.employees = employees;
    return c.commit() || fail();
}

}  // namespace demo
