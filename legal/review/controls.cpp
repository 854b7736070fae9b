// The review of a posted accounting movement, without windows: the statements, the sums and
// their observation, the detail rows, the lines in error and the deletion of a posting.
#include "legal/review/controls.h"

#include <algorithm>
#include <map>
#include <utility>

#include "common/money.h"
#include "common/nit.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cpt.h"
#include "data/tables/cui.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "legal/export/account_indexes.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK::review {

namespace {

std::string cut(std::string_view s, std::size_t chars) {
    return std::string(rt::first_chars(s, chars));
}

// The runtime's words for the failed step, the table and the driver's message.
std::string failure(std::string_view table) {
    // The words come from the runtime's current error, so this has to run right after the step
    // that failed, before another table operation can replace that error.
    return rt::error_text_for(rt::error_code()) + " " + std::string(table) + " " +
           rt::driver_message();
}

// The conditions of every movement statement: the accounting period and the restriction.
std::string period_sql(std::string_view year, std::string_view month, const Restriction& r) {
    // The text opens with AND, so the caller must put at least one condition in front of it. Year
    // and month are clipped before they become literals.
    return " AND  MCN.ANO        = " + FNSQLFMT(rt::clip(year)) +
           " AND  MCN.MES        = " + FNSQLFMT(rt::clip(month)) + restriction_sql(r);
}

// One number read through the work table (a count or a sum; no row or NULL is 0).
bool read_number(const std::string& sql, double& value) {
    value = 0;
    if (!WDUM.send_sql(sql)) return false;
    // A NULL sum and a missing row both end as 0, so the caller learns of a failure from the
    // return value alone, not from the number.
    if (WDUM.next()) value = rt::to_number(WDUM.C1.clip());
    // Reading on to the end leaves the error code of the last fetch. The test below then tells an
    // exhausted result, which is success, from a fetch that broke.
    while (WDUM.next()) {
    }
    return rt::error_code() == rt::kNoRecordAvailable || rt::error_code() == 0;
}

// The debit and credit sums of each value of `key` in one statement: a posting or a
// deletion that commits meanwhile is seen whole or not at all, never between two sums.
bool read_sums(const std::string& key, const std::string& where, std::vector<ControlRow>& rows) {
    rows.clear();
    // Each type has its own CASE sum, so one row per key carries both sides: a voucher with DB
    // 100, DB 50 and CR 150 comes back as code, 150, 150. There is no ORDER BY; keep() puts the
    // rows in order.
    const std::string sql =
        "SELECT " + key + ", SUM(CASE WHEN MCN.TIPO = " + FNSQLFMT("DB") +
        " THEN MCN.VALOR ELSE 0 END), SUM(CASE WHEN MCN.TIPO = " + FNSQLFMT("CR") +
        " THEN MCN.VALOR ELSE 0 END) FROM MCN  WHERE " + where + " GROUP BY " + key;
    if (!WDUM.send_sql(sql)) return false;
    while (WDUM.next()) {
        ControlRow row;
        row.code = WDUM.C1.clip();
        row.debits = rt::to_number(WDUM.C2.clip());
        row.credits = rt::to_number(WDUM.C3.clip());
        // Rounds both sums and sets the observation before the row is stored. The description
        // stays blank until grouped_search fills it in.
        observe(row);
        rows.push_back(std::move(row));
    }
    // The fetch loop ends the same way at the last row and on a failure; only the error code
    // separates them. On failure `rows` may hold part of the groups, and grouped_search then drops
    // them.
    return rt::error_code() == rt::kNoRecordAvailable || rt::error_code() == 0;
}

void keep(ControlList& list, std::vector<ControlRow> rows, bool only_unbalanced) {
    // Orders by the code as text, so "10" comes before "9".
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ControlRow& a, const ControlRow& b) { return a.code < b.code; });
    for (ControlRow& row : rows) {
        // The filter depends on the exact text "OK" set by observe(). Rows with "Revise Valores en
        // Cero" therefore stay in the unbalanced list alongside the "Descuadrado" ones.
        if (only_unbalanced && row.observation == "OK") continue;
        list.rows.push_back(std::move(row));
    }
}

std::string employee_name(const std::string& employee) {
    EMP.clear();
    EMP.EMPLEADO = employee;
    // A missing employee still gets a visible name, because the text goes into the surname that
    // the next line joins with the given name. That changes only the buffer; nothing is written to
    // the table.
    if (!EMP.get(EMP.EMPLLAVE)) EMP.APELLIDO = "No encontrado";
    return cut(rt::clip(EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip()), 40);
}

// One line of the movement in hand as a detail row; the description already decided.
DetailRow detail_row(std::string_view index, std::string description) {
    // Works on the MCN row now in the buffer, so it must be called before the next fetch. The
    // employee's name is left to read_lines, which remembers the names it has already looked up.
    DetailRow d;
    d.account = cut(MCN.COD_CONTABLE.clip(), 30);
    d.description = cut(description, 40);
    // Any type other than DB, in upper or lower case, goes to the credit column. The other column
    // keeps its initial value.
    if (rt::upper(MCN.TIPO.clip()) == "DB") {
        d.debit = MCN.VALOR;
    } else {
        d.credit = MCN.VALOR;
    }
    d.employee = MCN.EMPLEADO.clip();
    d.nit = MCN.NIT.clip();
    // The NIT is looked up as the key of PRO. With a blank NIT, or one PRO does not have, the
    // business name stays blank and the row is still shown.
    if (!d.nit.empty()) {
        PRO.clear();
        PRO.IDTERCERO = d.nit;
        if (PRO.get(PRO.PROLLAVE)) d.business_name = cut(PRO.RAZON_SOCIAL.clip(), 40);
    }
    d.index = cut(rt::clip(index), 20);
    // The heading and the code are separate: `index` names the dimension, and structure_code picks
    // that dimension's value from the same MCN row.
    d.index_code = structure_code(index);
    return d;
}

bool account_in_chart(const std::string& account) {
    // A blank account counts as not in the chart without a lookup, so such a line is reported as
    // "Error No en PUC".
    if (account.empty()) return false;
    PUC.clear();
    PUC.CUENTA = account;
    return PUC.get(PUC.PUCLLAVE);
}

// Whether a statement's one count is above zero; a failed read counts as found (the line is
// not flagged for what could not be read).
bool counted(const std::string& sql) {
    // Opens the work table for this one question, so callers need not have it open. The checks
    // call this while read_lines is still walking MCN, whose rows are read through a different
    // table.
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql) || !WDUM.next()) {
        // The failure has been answered with true, so its error is cleared rather than left as the
        // runtime's current one.
        rt::clear_error();
        return true;
    }
    return rt::to_number(WDUM.C1.clip()) > 0;
}

// Whether the company has the cost centre: a code of CCO (or its equivalent), or of the
// dimension "Ccosto" of its structure, general or the company's.
bool cost_centre_exists(const std::string& code) {
    const std::string c = FNSQLFMT(code);
    // The three counts are added in one statement, so one match anywhere is enough: a code found
    // once in CCO and once in DTS gives 2, which is above zero. Equivalent codes count in CCO and
    // DTS, while DTX is matched by its own code only.
    return counted(
        "SELECT (SELECT COUNT(*) FROM CCO WHERE CCO.CCOSTO = " + c + " OR CCO.CCO_EQV = " + c +
        ") + (SELECT COUNT(*) FROM DTS WHERE DTS.INDICE = 'Ccosto' AND (DTS.CODIGO = " + c +
        " OR DTS.CODIGO_EQV = " + c +
        ")) + (SELECT COUNT(*) FROM DTX WHERE DTX.INDICE = 'Ccosto' AND DTX.CODIGO = " + c + ")");
}

// Whether the company knows the third party by its code or NIT: an employee (by code or
// document), a third party of the accounting, an administrator, a family fund, a branch; or a
// NIT its posting rules name (the tax authority of the withholding, which no table holds).
bool third_party_exists(const std::string& code) {
    const std::string c = FNSQLFMT(code);
    // CCU is asked only when nit_fault has nothing to report about the code. Otherwise this term
    // is left out of the sum and the other tables decide.
    const std::string named_by_rules =
        nit_fault(code).empty() ? " + (SELECT COUNT(*) FROM CCU WHERE CCU.NIT = " + c + ")" : "";
    return counted("SELECT (SELECT COUNT(*) FROM EMP WHERE EMP.EMPLEADO = " + c +
                   " OR EMP.DOCTO_IDENT = " + c +
                   ") + (SELECT COUNT(*) FROM PRO WHERE PRO.IDTERCERO = " + c +
                   " OR PRO.NIT = " + c + ") + (SELECT COUNT(*) FROM ESS WHERE ESS.EMP_SS = " + c +
                   " OR ESS.IDEN_ADM = " + c +
                   ") + (SELECT COUNT(*) FROM CCF WHERE CCF.CDG_CCF = " + c + " OR CCF.NIT = " + c +
                   ") + (SELECT COUNT(*) FROM SUC WHERE SUC.NIT = " + c + ")" + named_by_rules);
}

std::string difference_text(double debit, double credit) {
    // Each side is rounded before subtracting, so the text agrees with the rounded totals in the
    // same row: 10.006 against 10.004 gives 10.01 - 10.00 = 0.01, where the raw difference of
    // 0.002 would show as zero. The result is negative when credits exceed debits.
    return rt::clip(
        rt::format_number(rt::round_to(debit, 0.01) - rt::round_to(credit, 0.01), "@n-12.2"));
}

// The lines of a statement on MCN; `accept` decides the description and whether the line
// is kept (mode "Cuenta" keeps only the lines in error).
template <class Accept>
bool read_lines(const std::string& sql, std::string_view index, Accept accept,
                std::vector<DetailRow>& out, std::string& error) {
    // The lookups made for each line, in detail_row, employee_name and the callers' `accept`, use
    // these tables, so they stay open for the whole reading.
    rt::OpenedHere mcn(MCN), puc(PUC), pro(PRO), emp(EMP), cui(CUI);
    if (!MCN.send_sql(sql)) {
        error = failure("MCN");
        return false;
    }
    // Names by employee code, so an employee with forty lines costs one lookup in EMP. The "No
    // encontrado" of a missing employee is remembered too.
    std::map<std::string, std::string> names;
    while (MCN.next()) {
        std::string description;
        // `accept` reads the current MCN row directly and runs first, so a rejected line costs no
        // third-party or employee lookup.
        if (!accept(description)) continue;
        DetailRow d = detail_row(index, std::move(description));
        auto it = names.find(d.employee);
        if (it == names.end()) it = names.emplace(d.employee, employee_name(d.employee)).first;
        d.name = it->second;
        out.push_back(std::move(d));
    }
    // When a fetch breaks midway, the rows already read stay in `out`. concept_details discards
    // them, whereas error_lines passes its own list and so returns them together with the error.
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) {
        error = failure("MCN");
        return false;
    }
    return true;
}

}  // namespace

std::string restriction_sql(const Restriction& r) {
    // The mode is compared in upper case. S restricts by payroll type and class, P adds the
    // payroll year, month and period, and C adds the caller's own condition. Any other mode adds
    // nothing, which leaves the whole accounting month selected.
    const std::string mode = rt::upper(rt::clip(r.mode));
    std::string sql;
    if (mode == "S" || mode == "P") {
        sql += " AND  MCN.TIPO_NOM = " + FNSQLFMT(rt::clip(r.type)) +
               " AND  MCN.CLASE_NOM = " + FNSQLFMT(rt::clip(r.klass));
    }
    if (mode == "P") {
        sql += " AND  MCN.ANO_N = " + FNSQLFMT(rt::clip(r.year)) +
               " AND  MCN.MES_N = " + FNSQLFMT(rt::clip(r.month)) +
               " AND  MCN.PERIODO_N = " + FNSQLFMT(rt::clip(r.period));
    }
    // The filter goes in as SQL text, not as a literal, and a blank one adds no condition.
    // restriction_complete is what tells a blank C filter from a usable one.
    if (mode == "C" && !rt::clip(r.filter).empty()) sql += " AND " + rt::clip(r.filter);
    return sql;
}

bool restriction_complete(const Restriction& r) {
    // Only the values that restriction_sql would use for the mode are demanded. A blank or unknown
    // mode passes because it needs none, so a new mode has to be added in both functions.
    const std::string mode = rt::upper(rt::clip(r.mode));
    const auto blank = [](const std::string& s) { return rt::clip(s).empty(); };
    if ((mode == "S" || mode == "P") && (blank(r.type) || blank(r.klass))) return false;
    if (mode == "P" && (blank(r.year) || blank(r.month) || blank(r.period))) return false;
    if (mode == "C" && blank(r.filter)) return false;
    return true;
}

std::vector<std::string> control_lines(const std::string& heading,
                                       const std::vector<ControlRow>& rows) {
    std::vector<std::string> out{heading};
    double db = 0, cr = 0, dif = 0;
    for (const ControlRow& r : rows) {
        out.push_back("  " + r.code + " " + r.description + ": débitos " +
                      amounts::money(r.debits) + ", créditos " + amounts::money(r.credits) +
                      ", diferencia " + amounts::money(r.difference) + ", " + r.observation);
        // The differences are added with their signs, so opposite ones cancel: one voucher at 5.00
        // and another at -5.00 give a total difference of 0.00 while both lines still read
        // "Descuadrado".
        db += r.debits;
        cr += r.credits;
        dif += r.difference;
    }
    if (rows.empty()) out.push_back("  ninguno");
    out.push_back("Totales: débitos " + amounts::money(db) + ", créditos " + amounts::money(cr) +
                  ", diferencia " + amounts::money(dif));
    return out;
}

void observe(ControlRow& row) {
    // Sums of reals differ from their decimal value in the last binary digits: the cents
    // decide.
    row.debits = rt::round_to(row.debits, 0.01);
    row.credits = rt::round_to(row.credits, 0.01);
    // The difference is rounded again because subtracting two rounded reals can bring back a
    // binary remainder.
    row.difference = rt::round_to(row.debits - row.credits, 0.01);
    row.observation = "OK";
    // Exact comparison works here because both sides were rounded in the same way: debits of 0.1 +
    // 0.2 and a credit of 0.3 both become 0.30 and give "OK". Without the rounding they would
    // differ in the last digits.
    if (row.debits != row.credits) {
        row.observation = "Descuadrado";
    } else if (row.debits == 0) {
        row.observation = "Revise Valores en Cero";
    }
}

namespace {

// The rows of one grouping of the movement, each described, after a count that ends the
// work at once on an empty selection.
template <class Describe>
ControlList grouped_search(const std::string& key, const std::string& where, bool only_unbalanced,
                           Describe describe) {
    // `where` is used for both the count and the sums, so it must start with a condition, without
    // a leading AND.
    ControlList list;
    double count = 0;
    std::vector<ControlRow> rows;
    // The order of the tests matters: a failed count stops before the sums, and a count of 0 skips
    // them and gives an empty list without an error. The sums run only when there are lines to
    // group.
    if (!read_number("SELECT COUNT(*) FROM MCN  WHERE " + where, count) ||
        (count >= 1 && !read_sums(key, where, rows))) {
        list.ok = false;
        list.error = failure("WDUM");
        return list;
    }
    // Descriptions are looked up after the sums have been read to the end, once per group and not
    // once per movement line.
    for (ControlRow& row : rows) row.description = describe(row.code);
    keep(list, std::move(rows), only_unbalanced);
    return list;
}

}  // namespace

ControlList search_vouchers(std::string_view year, std::string_view month, const Restriction& r,
                            bool only_unbalanced) {
    // Without a year, a month or a complete restriction there is nothing definite to search, so
    // the list comes back empty before any table is opened.
    if (rt::clip(year).empty() || rt::clip(month).empty() || !restriction_complete(r)) return {};
    rt::OpenedHere wdum(WDUM), cbt(CBT);
    // Written out instead of taken from period_sql, whose text opens with AND and could not stand
    // first after WHERE.
    const std::string where = " MCN.ANO        = " + FNSQLFMT(rt::clip(year)) +
                              " AND  MCN.MES        = " + FNSQLFMT(rt::clip(month)) +
                              restriction_sql(r);
    return grouped_search("MCN.COMPROBANTE", where, only_unbalanced, [](const std::string& code) {
        // Vouchers are keyed by company and code, so the name comes from the user's company. A
        // voucher without a definition keeps its sums and shows "No definido".
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = code;
        return CBT.get(CBT.CBTLLAVE) ? cut(CBT.DESCRIPCION.clip(), 20) : std::string("No definido");
    });
}

ControlList search_concepts(std::string_view voucher, std::string_view year, std::string_view month,
                            const Restriction& r, bool only_unbalanced) {
    rt::OpenedHere wdum(WDUM), cpt(CPT);
    // The voucher is the leading condition that lets period_sql follow. delete_posting builds the
    // same text, so with equal arguments both cover the same lines.
    const std::string where =
        " MCN.COMPROBANTE = " + FNSQLFMT(rt::clip(voucher)) + period_sql(year, month, r);
    return grouped_search("MCN.CONCEPTO", where, only_unbalanced, [](const std::string& code) {
        CPT.clear();
        CPT.CONCEPTO = code;
        return CPT.get(CPT.CPTLLAVE) ? cut(CPT.DESCRIPCION.clip(), 20)
                                     : std::string("No encontrado");
    });
}

bool detail_kind(std::string_view name, DetailKind& kind) {
    // Upper or lower case makes no difference. With an unknown name `kind` keeps the value the
    // caller gave it, and only the false result shows that nothing was recognised.
    const std::string n = rt::upper(rt::clip(name));
    if (n == "NORMAL") {
        kind = DetailKind::Normal;
    } else if (n == "TOTALES") {
        kind = DetailKind::Totals;
    } else if (n == "DIFERENCIAS") {
        kind = DetailKind::Differences;
    } else {
        return false;
    }
    return true;
}

std::string structure_code(std::string_view index) {
    // Reads the MCN buffer, so the answer belongs to the line fetched last.
    const std::string n = rt::upper(rt::clip(index));
    // Both sides upper-cased, so the mixed-case names show their codes as well.
    static const std::pair<const char*, rt::CString<21> McnTable::*> fields[] = {
        {"AREA", &McnTable::AREA},
        {"CCOSTO", &McnTable::CCOSTO},
        {"DEPTO", &McnTable::DPTO},
        {"GRUPO", &McnTable::GRUPO},
        {"SUBGRUPO", &McnTable::SUBGRUPO},
        {"SECCION", &McnTable::SECCION},
        {"UBICACION", &McnTable::UBICACION},
        {"DIVISION", &McnTable::DIVISION},
        {"SUBDIVISION", &McnTable::SUBDIVISION},
        {"PROYECTO", &McnTable::PROYECTO},
        {"OFICIO", &McnTable::OFICIO},
        {"SUCURSAL", &McnTable::SUCURSAL},
        {"RELACIONSINDICAL", &McnTable::REL_SINDICAL},
        {"RELACIONLABORAL", &McnTable::REL_LABORAL},
        {"CLASEEMPLEADO", &McnTable::CLASE_EMP},
    };
    for (const auto& [name, field] : fields) {
        if (n == name) return (MCN.*field).clip();
    }
    // These two are tested apart from the list above, which takes only members of type
    // CString<21>. An unknown or blank index falls through to a blank code.
    if (n == "TIPONOMINA") return MCN.TIPO_NOM.clip();
    if (n == "CLASENOMINA") return MCN.CLASE_NOM.clip();
    return {};
}

DetailList concept_details(std::string_view voucher, std::string_view concept_code,
                           std::string_view year, std::string_view month, const Restriction& r,
                           DetailKind kind, std::string_view index) {
    DetailList list;
    // The order by employee is required, not cosmetic: the totals below are made by comparing
    // neighbouring lines, and an employee whose lines were scattered would get several totals.
    const std::string sql =
        "SELECT *  FROM MCN  WHERE  MCN.COMPROBANTE = " + FNSQLFMT(rt::clip(voucher)) +
        " AND  MCN.CONCEPTO = " + FNSQLFMT(rt::clip(concept_code)) + period_sql(year, month, r) +
        "  ORDER BY MCN.EMPLEADO";
    std::vector<DetailRow> lines;
    // Keeps every line. An account missing from the chart only replaces the line's description, so
    // its value still enters the employee's totals.
    const auto own_description = [](std::string& description) {
        description =
            account_in_chart(MCN.COD_CONTABLE.clip()) ? MCN.DESCRIPCION.clip() : "Error No en PUC";
        return true;
    };
    if (!read_lines(sql, index, own_description, lines, list.error)) {
        list.ok = false;
        return list;
    }
    // The lines come in employee order: each employee's run closes with its totals.
    for (std::size_t i = 0; i < lines.size();) {
        // `end` stops one past the last line of the employee at `i`. The first comparison is the
        // line with itself, so each run has at least one line and the outer loop always advances.
        std::size_t end = i;
        double debit = 0, credit = 0;
        while (end < lines.size() && lines[end].employee == lines[i].employee) {
            debit += lines[end].debit;
            credit += lines[end].credit;
            ++end;
        }
        DetailRow totals;
        // Rounded so that the comparison below is made in cents; many small reals added up could
        // otherwise leave a balanced employee with a tiny difference.
        totals.debit = rt::round_to(debit, 0.01);
        totals.credit = rt::round_to(credit, 0.01);
        // The account column of a totals row holds the difference as text. An employee with debits
        // of 100 and credits of 60 shows 100, 60 and a difference of 40.
        totals.account = difference_text(debit, credit);
        // Normal lists the employee's lines first and the totals after them, without repeating the
        // code or name. The other two kinds put the totals first and must name the employee there,
        // since the lines may not follow.
        if (kind == DetailKind::Normal) {
            list.rows.insert(list.rows.end(), lines.begin() + i, lines.begin() + end);
            totals.name = " Total Empleado ";
            list.rows.push_back(std::move(totals));
        } else {
            totals.employee = lines[i].employee;
            totals.name = lines[i].name;
            const bool differs = totals.debit != totals.credit;
            // Totals gives one row per employee, balanced or not. Differences leaves out a
            // balanced employee entirely and lists the others with their lines in account order.
            // `totals` is moved away here, so `differs` is worked out beforehand.
            if (kind == DetailKind::Totals || differs) list.rows.push_back(std::move(totals));
            if (kind == DetailKind::Differences && differs) {
                std::vector<DetailRow> own(lines.begin() + i, lines.begin() + end);
                std::stable_sort(
                    own.begin(), own.end(),
                    [](const DetailRow& a, const DetailRow& b) { return a.account < b.account; });
                list.rows.insert(list.rows.end(), own.begin(), own.end());
            }
        }
        i = end;
    }
    return list;
}

DetailList error_lines(std::string_view voucher, std::string_view year, std::string_view month,
                       const Restriction& r, std::string_view index) {
    DetailList list;
    const std::string sql =
        "SELECT *  FROM MCN  WHERE  MCN.COMPROBANTE = " + FNSQLFMT(rt::clip(voucher)) +
        period_sql(year, month, r) + "  ORDER BY MCN.EMPLEADO,MCN.COD_CONTABLE";
    const std::string company = GLO.CIAUSR.clip();
    // Each code looked up once: a voucher's lines name the same few many times.
    std::map<std::string, bool> centres, parties;
    const auto known = [](std::map<std::string, bool>& seen, const std::string& code,
                          bool (*exists)(const std::string&)) {
        // The lookup runs only for a code not seen before in this call. The answer true given for
        // a failed read is remembered as well, so that code is not asked about again.
        auto it = seen.find(code);
        if (it == seen.end()) it = seen.emplace(code, exists(code)).first;
        return it->second;
    };
    // The first fault found names the line, so a line with both an unknown account and an unknown
    // cost centre shows only the account. The account's index requirement is consulted only when
    // both NIT and third party are blank.
    const auto in_error = [&](std::string& description) {
        const std::string account = MCN.COD_CONTABLE.clip();
        const std::string centre = MCN.CCOSTO.clip();
        const std::string nit = MCN.NIT.clip(), party = MCN.IDTERCERO.clip();
        if (!account_in_chart(account)) {
            description = "Error No en PUC";
        } else if (nit.empty() && party.empty() && account_requires_third_party(company, account)) {
            description = "Error Sin Tercero";
        } else if (!centre.empty() && !known(centres, centre, cost_centre_exists)) {
            description = "Error Centro de Costo No Existe";
        } else if (!(party.empty() || known(parties, party, third_party_exists)) ||
                   !(nit.empty() || known(parties, nit, third_party_exists))) {
            description = "Error Tercero No Existe";
        } else {
            description = MCN.DESCRIPCION.clip();
        }
        // The line is kept by the word in its description, so each text above must contain
        // "Error". A line that passes the checks but whose own description has the word, in any
        // case, is listed too.
        return rt::upper(description).find("ERROR") != std::string::npos;
    };
    if (!read_lines(sql, index, in_error, list.rows, list.error)) list.ok = false;
    return list;
}

bool account_requires_third_party(std::string_view company, std::string_view account) {
    // The export's check of native lines asks the same of the same indexes.
    std::string indexes;
    // When the account's indexes cannot be obtained the answer is no, and error_lines then does
    // not report the line as lacking a third party.
    if (!DEMLA::account_indexes(company, account, indexes)) return false;
    return DEMLA::indexes_require(indexes, "Tercero");
}

ConceptsWithoutAccounts concepts_without_accounts(std::string_view year, std::string_view month) {
    ConceptsWithoutAccounts out;
    rt::OpenedHere wdum(WDUM);
    // Three conditions meet: the concept has a POL_PERIOD above a blank, no CCU row names it, and
    // MLQ holds a value above zero for it in the month. A concept with only zero or negative
    // values is not listed.
    const std::string sql =
        "SELECT CONCEPTO,DESCRIPCION FROM CPT  WHERE  CPT.POL_PERIOD > " + FNSQLFMT(" ") +
        " AND  CONCEPTO NOT IN(SELECT CONCEPTO FROM CCU) AND  CPT.CONCEPTO IN( "
        "SELECT DISTINCT MLQ.CONCEPTO FROM MLQ  WHERE  MLQ.ANO = " +
        FNSQLFMT(rt::clip(year)) + " AND  MLQ.MES = " + FNSQLFMT(rt::clip(month)) +
        " AND  MLQ.VALOR > 0)  ORDER BY CPT.CONCEPTO";
    if (!WDUM.send_sql(sql)) {
        out.ok = false;
        out.error = failure("WDUM");
        return out;
    }
    while (WDUM.next()) {
        ControlRow row;
        row.code = WDUM.C1.clip();
        row.description = WDUM.C2.clip();
        // A code that comes back more than once is listed once, with the description of its first
        // row.
        const bool known = std::any_of(out.rows.begin(), out.rows.end(),
                                       [&](const ControlRow& c) { return c.code == row.code; });
        if (!known) out.rows.push_back(std::move(row));
    }
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) {
        // The rows read before the failure stay in the list, so callers must look at `ok` before
        // taking it as complete.
        out.ok = false;
        out.error = failure("WDUM");
    }
    return out;
}

std::string movement_condition(std::string_view year, std::string_view month,
                               std::string_view voucher) {
    // The columns carry no table name and no payroll restriction is added, unlike period_sql. The
    // text opens with a condition, so it can stand directly after WHERE.
    return " ANO = " + FNSQLFMT(rt::clip(year)) + " AND " + " MES = " + FNSQLFMT(rt::clip(month)) +
           " AND " + " COMPROBANTE = " + FNSQLFMT(rt::clip(voucher));
}

std::string rule_posting_text(std::string_view code) {
    static const std::pair<const char*, const char*> texts[] = {
        {"S", "Provision"},   {"N", "Nomina"},          {"P", "Parafiscales"},
        {"L", "Definitivas"}, {"A", "Autoliquidacion"}, {"T", "Tesoreria"}};
    // Codes are matched exactly after clipping: "S" gives "Provision", while "s" or an unknown
    // code gives a blank text.
    const std::string c = rt::clip(code);
    for (const auto& [k, text] : texts) {
        if (c == k) return text;
    }
    return {};
}

std::string rule_applies_text(std::string_view code) {
    static const std::pair<const char*, const char*> texts[] = {
        {"1", "No"}, {"2", "Cta X Pagar"}, {"3", "Cta X Cobrar"}, {"4", "Bancos"}};
    const std::string c = rt::clip(code);
    for (const auto& [k, text] : texts) {
        if (c == k) return text;
    }
    return {};
}

Deletion delete_posting(std::string_view voucher, std::string_view year, std::string_view month,
                        const Restriction& r) {
    Deletion d;
    rt::OpenedHere wdum(WDUM), mcn(MCN);
    // One text serves both the count and the deletion, so the number reported refers to the same
    // selection that is removed.
    const std::string where =
        " MCN.COMPROBANTE = " + FNSQLFMT(rt::clip(voucher)) + period_sql(year, month, r);
    rt::Transaction t;
    if (!t.active()) {
        d.ok = false;
        d.error = failure("MCN");
        return d;
    }
    double count = 0;
    // Counted before the deletion, since afterwards the lines are no longer there to count. Both
    // steps lie inside the transaction.
    if (!read_number("SELECT COUNT(*) FROM MCN  WHERE " + where, count)) {
        d.ok = false;
        d.error = failure("WDUM");
        return d;
    }
    // The commit is tried only when the deletion succeeded. A selection with no lines also comes
    // through here and ends as a success with 0 lines.
    if (!MCN.send_sql(" DELETE FROM MCN  WHERE " + where) || !t.commit()) {
        d.ok = false;
        d.error = failure("MCN");
        return d;  // the transaction's end undoes the deletion
    }
    // The line count and the trace are set only after the commit, so a deletion that was undone is
    // never reported as done.
    d.lines = static_cast<long>(count);
    trace_line("Borrada la contabilizacion del comprobante " + rt::clip(voucher) + " " +
               rt::clip(year) + "/" + rt::clip(month) + ": " + std::to_string(d.lines) + " lineas");
    return d;
}

}  // namespace TOSK::review
