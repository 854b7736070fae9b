// The conventions every posting of a financial document follows.
#include "common/posting/vouchers/conventions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/notices.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/cue.h"
#include "data/tables/cui.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/trc.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// The index tags of a line in the order the index list is applied, with their fields.
struct ConventionsTag {
    const char* tag;  // as it stands in an index list, upper-cased
    // A pointer to member, so one loop can reach the same field in an MchRecord, in the MCH table
    // object and in a QmchEntry, which all share that base.
    rt::CString<21> MchRecord::*field;
};
// The first twelve entries must stay in step with kFindings, because validate() pairs the two
// tables by position. %DIVISION and %SUBDIVISION come after them: apply_index_list() clears them
// and add_line() compares them, but validate() has no text for them and does not check them. A new
// tag that needs validating has to go in at the same position in both tables.
const ConventionsTag kConventionsTags[] = {
    {"%UBICACION", &MchRecord::UBICACION}, {"%TERCERO", &MchRecord::IDTERCERO},
    {"%CCOSTO", &MchRecord::CCOSTO},       {"%AREA", &MchRecord::AREA},
    {"%DEPTO", &MchRecord::DPTO},          {"%GRUPO", &MchRecord::GRUPO},
    {"%SUBGRUPO", &MchRecord::SUBGRUPO},   {"%PRODUCTO", &MchRecord::PRODUCTO},
    {"%SECCION", &MchRecord::SECCION},     {"%SUCURSAL", &MchRecord::SUCURSAL},
    {"%PROYECTO", &MchRecord::PROYECTO},   {"%NIVEL", &MchRecord::NIVEL},
    {"%DIVISION", &MchRecord::DIVISION},   {"%SUBDIVISION", &MchRecord::SUBDIVISION}};

// The validation's texts of the first twelve tags: required and blank, not carried and filled.
// `office` names the index in the office's words.
struct Finding {
    const char* missing;
    // The validation appends the field's value straight after this text, hence the trailing space.
    const char* superfluous;
    const char* office;
};
// Kept parallel to the start of kConventionsTags. The validation loops are bounded by this table's
// size, so an entry here without a partner there would read past the tags.
const Finding kFindings[] = {
    {" NO CARGO EL INDICE UBICACIÓN - REVISE", " SOBRA EL INDICE UBICACION ", "la ubicación"},
    {" NO CARGO EL INDICE TERCERO - REVISE", " SOBRA EL INDICE TERCERO ", "el tercero"},
    {" NO CARGO EL INDICE CCOSTO - REVISE", " NO CARGO EL INDICE CCOSTO ", "el centro de costo"},
    {" NO CARGO EL INDICE AREA - REVISE", " NO CARGO EL INDICE AREA ", "el área"},
    {" NO CARGO EL INDICE DEPARTAMENTO - REVISE", " NO CARGO EL INDICE DEPARTAMENTO ",
     "el departamento"},
    {" NO CARGO EL INDICE GRUPO - REVISE", " NO CARGO EL INDICE GRUPO ", "el grupo"},
    {" NO CARGO EL INDICE SUBGRUPO - REVISE", " NO CARGO EL INDICE SUBGRUPO ", "el subgrupo"},
    {" NO CARGO EL INDICE PRODUCTO - REVISE", " NO CARGO EL INDICE PRODUCTO ", "el producto"},
    {" NO CARGO EL INDICE SECCION - REVISE", " NO CARGO EL INDICE SECCION ", "la sección"},
    {" NO CARGO EL INDICE SUCURSAL - REVISE", " NO CARGO EL INDICE SUCURSAL ", "la sucursal"},
    {" NO CARGO EL INDICE PROYECTO - REVISE", " NO CARGO EL INDICE PROYECTO ", "el proyecto"},
    {" NO CARGO EL INDICE NIVEL - REVISE", " NO CARGO EL INDICE NIVEL ", "el nivel"}};

// A plain substring test. The leading % in the tag keeps %GRUPO from being found inside %SUBGRUPO,
// and %DIVISION inside %SUBDIVISION. The list must already be upper-cased, since the tags are.
bool carries_conventions(const std::string& upper_list, const char* tag) {
    return upper_list.find(tag) != std::string::npos;
}

std::string company() {
    return GLO.CIAUSR.clip();
}

}  // namespace

// Text fields go across through str() and VALOR is copied as it is. Whatever else a PctGroup holds
// keeps its default value.
PctGroup PctoGroup::as_pct() const {
    PctGroup g;
    g.CUENTA_ORG = CUENTA_ORG.str();
    g.UBICACION = UBICACION.str();
    g.IDTERCERO = IDTERCERO.str();
    g.CCOSTO = CCOSTO.str();
    g.AREA = AREA.str();
    g.DPTO = DPTO.str();
    g.GRUPO = GRUPO.str();
    g.SUBGRUPO = SUBGRUPO.str();
    g.PRODUCTO = PRODUCTO.str();
    g.SECCION = SECCION.str();
    g.SUCURSAL = SUCURSAL.str();
    g.PROYECTO = PROYECTO.str();
    g.VALOR = VALOR;
    g.TIPO = NTZ.str();
    return g;
}

// Traces the text, counts the failure and raises ERROR, which unit() reads to decide on the
// rollback. It does not end the caller's work: each caller returns, skips or goes on by itself.
void PostingConventions::fail(std::string_view text) {
    if (prefix.empty()) {
        // A leading blank of the text stays in front of the prefix: with prefix "X " the text "
        // CUENTA 11" is traced as " X CUENTA 11".
        trace_line(text);
    } else if (!text.empty() && text.front() == ' ') {
        trace_line(" " + prefix + std::string(text.substr(1)));
    } else {
        trace_line(prefix + std::string(text));
    }
    rt::count_failure();
    ERROR = 1;
}

// True only when the company has the period on CPC and it is not closed. Both refusals raise ERROR
// through fail(), so calling this within unit() also undoes the unit.
bool PostingConventions::check_period(std::string_view year, std::string_view month) {
    const std::string y = rt::clip(year), m = rt::clip(month);
    // For a payment order the global period is set before the lookup, so it keeps the new year and
    // month even when the period is then refused.
    if (form == Form::PaymentOrder) {
        GLO.ANO = y;
        GLO.MES = m;
    }
    rt::OpenedHere cpc(CPC);
    CPC.clear();
    CPC.COMPANIA = company();
    CPC.ANO = y;
    CPC.MES = m;
    if (!CPC.get(CPC.CPCLLAVE)) {
        // Both texts are built right after the failed get, while the runtime's error state still
        // belongs to it; the notices come afterwards.
        const std::string text =
            "Periodo contable No encontrado " + y + m + " COMPANIA " + company();
        const std::string why = " ERROR " + rt::error_text() + " - CPC - " +
                                rt::num_text(static_cast<long>(rt::error_code()));
        // The message box is shown only outside the web host; the office notice and the trace are
        // given in both cases.
        if (!is_web_host()) rt::notice(text, "Revise", rt::Icon::Asterisk);
        office_notice("El periodo contable " + y + "/" + m + " no está creado en la compañía " +
                      company() + ": créelo antes de contabilizar.");
        fail(text + why);
        return false;
    }
    if (CPC.CERRADO == 1) {
        if (!is_web_host()) {
            rt::notice("Periodo contable " + y + m + " cerrado ", "Revise", rt::Icon::Asterisk);
        }
        office_notice("El periodo contable " + y + "/" + m +
                      " está cerrado: ábralo para contabilizar en él.");
        fail("Periodo contable " + y + m + " cerrado - Revise");
        return false;
    }
    return true;
}

// Removes a voucher: first its MCP header, then its MCH lines one at a time, each after
// CONTROLCUENTAS has been called for it. Every failing path raises ERROR and may leave the voucher
// half removed, so it relies on running inside unit(), whose rollback restores it. A voucher
// without lines is no error.
bool PostingConventions::take_back(std::string_view identifier) {
    rt::OpenedHere mcp(MCP), mch(MCH);
    const std::string where = " WHERE MCP.MCPCNS = " + FNSQLFMT(identifier) +
                              " AND MCP.COMPANIA = " + FNSQLFMT(company());
    const std::string removal = "DELETE FROM MCP" + where;
    if (!MCP.send_sql(removal)) {
        fail("ERROR EN SENTENCIA SQL " + removal + " " + rt::error_text());
        return false;
    }
    const std::string lines = "SELECT * FROM MCH WHERE MCH.MCPCNS = " + FNSQLFMT(identifier) +
                              " AND MCH.COMPANIA = " + FNSQLFMT(company());
    if (!MCH.send_sql(lines)) {
        fail("MCH " + rt::error_text() + " " + rt::driver_message());
        return false;
    }
    // The lines are collected before any is handled, because the loop below reuses MCH both as the
    // current record and to send its deletes, which would disturb a result still being read.
    std::vector<MchRecord> old;
    while (MCH.next()) old.push_back(MCH);
    // next() returns false at the end of the rows and on an error alike; only the error code tells
    // them apart. Without this test a broken read would pass for a complete one and leave lines
    // behind.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        fail("MCH " + rt::error_text() + " " + rt::driver_message());
        return false;
    }
    for (const MchRecord& line : old) {
        // The cast copies the record's fields alone and leaves the table object's own state
        // untouched. The old line has to be the current MCH record, and its period the global one,
        // before CONTROLCUENTAS is called.
        static_cast<MchRecord&>(MCH) = line;
        GLO.ANO = line.ANO.str();
        GLO.MES = line.MES.str();
        PctGroup cleared;
        // Called with 3 here, where write() calls it with 1 for a line just stored. A nonzero
        // result raises ERROR directly, without a trace or a failure count from this class.
        if (XOBEQ::CONTROLCUENTAS(3, cleared) != 0) {
            ERROR = 1;
            return false;
        }
        const std::string one =
            "DELETE FROM MCH WHERE MCH.COMPANIA = " + FNSQLFMT(line.COMPANIA.clip()) +
            " AND MCH.MCPCNS = " + FNSQLFMT(line.MCPCNS.clip()) +
            " AND MCH.NROASIENTO = " + FNSQLFMT(line.NROASIENTO.clip());
        // The key of company, voucher and NROASIENTO limits the delete to the line just handled,
        // so lines and account control advance together.
        if (!MCH.send_sql(one)) {
            fail("ERROR EN SENTENCIA SQL " + one + " " + rt::error_text());
            return false;
        }
    }
    return true;
}

// Looks up the voucher type kept on the bank account. When the account is not found, `type` keeps
// the caller's value; when the account has no type, it comes back empty. Both cases return false.
bool PostingConventions::bank_voucher_type(std::string_view bank, std::string_view branch,
                                           std::string_view account, std::string& type) {
    const std::string b = rt::clip(bank), s = rt::clip(branch), a = rt::clip(account);
    rt::OpenedHere bct(BCT);
    BCT.clear();
    BCT.BANCO = b;
    BCT.SUCURSAL = s;
    BCT.CTA_BCO = a;
    if (!BCT.get(BCT.BCTLLAVE)) {
        office_notice("La cuenta bancaria " + b + "/" + s + "/" + a +
                      " no está registrada en la compañía: regístrela para contabilizar.");
        fail("BANCO NO ENCONTRADO PARA BANCO " + b + " SUCURSAL " + s + " CUENTA " + a);
        return false;
    }
    type = BCT.COMPROBANTE.clip();
    if (type.empty()) {
        office_notice("La cuenta bancaria " + b + "/" + s + "/" + a +
                      " no tiene tipo de comprobante: indíquelo en la cuenta bancaria.");
        fail("COMPROBANTE CONTABLE NO DEFINIDO PARA BANCO " + b + " SUCURSAL " + s + " CUENTA " +
             a);
        return false;
    }
    return true;
}

// Takes the next number from OGENCBT, after making sure that the type is registered for the
// company. `number` is assigned before it is checked, so on false it may hold a blank result.
bool PostingConventions::next_voucher_number(std::string_view type, std::string_view year,
                                             std::string_view month, std::string& number) {
    const std::string t = rt::clip(type);
    rt::OpenedHere cbt(CBT);
    CBT.clear();
    CBT.COMPANIA = company();
    CBT.COMPROBANTE = t;
    if (!CBT.get(CBT.CBTLLAVE)) {
        office_notice("El tipo de comprobante " + t +
                      " no está registrado en la compañía: regístrelo para contabilizar.");
        fail("COMPROBANTE CONTABLE " + t + " NO DEFINIDO EN REGISTRO DE COMPROBANTES");
        return false;
    }
    // The numbering key is the year alone, or year and month when the type has PERIODOCTBLE
    // filled. For year 2024 and month 03 that gives "2024" or "202403", so the latter types are
    // numbered by month.
    const std::string key = rt::clip(year) + (CBT.PERIODOCTBLE.blank() ? "" : rt::clip(month));
    number = OGENCBT(t, key, "0");
    if (rt::clip(number).empty()) {
        fail("NUMERO DE DOCUMENTO NO GENERADO PARA COMPROBANTE CONTABLE " + t);
        return false;
    }
    return true;
}

// Builds the list of indices an account carries, in the form that apply_index_list() and
// validate() search. It walks the company's kinds on TRC and keeps those that have a CUI row for
// the account: with TERCERO and CCOSTO found, the result is "%TERCERO%CCOSTO". An empty result
// means either no indices or a failed read, and only ERROR tells which.
std::string PostingConventions::index_list(std::string_view account) {
    if (debug) {
        trace_line(" VERrefCTL reffct# 0");
        trace_line(
            " FILTRADO DEL CUI SELECT * FROM CUI  WHERE  CUI.COMPANIA = " + FNSQLFMT(company()) +
            " AND  CUI.CUENTA = " + FNSQLFMT(rt::clip(account)) + " ORDER BY CUI.INDICE");
    }
    rt::OpenedHere trc(TRC), cui(CUI);
    const std::string statement =
        "SELECT * FROM TRC  WHERE TRC.COMPANIA    = " + FNSQLFMT(company());
    if (!TRC.send_sql(statement)) {
        // A payment order raises ERROR itself and goes through rt::stop; the other forms report
        // through fail().
        if (form == Form::PaymentOrder) {
            ERROR = 1;
            rt::stop(rt::error_text() + " trc " + rt::driver_message());
        } else {
            fail("ERROR EN SENTENCIA SQL " + statement);
        }
        return {};
    }
    std::vector<std::string> kinds;
    while (TRC.next()) kinds.push_back(TRC.INDICE.clip());
    std::string list;
    for (const std::string& kind : kinds) {
        CUI.clear();
        CUI.COMPANIA = company();
        CUI.CUENTA = rt::clip(account);
        CUI.INDICE = kind;
        // A miss is the normal case of an account that does not carry this kind, so it is not
        // reported.
        if (CUI.get(CUI.CUILLAVE)) list += "%" + rt::upper(kind);
    }
    return list;
}

// Blanks each index field whose tag is not in the list. An empty list blanks all fourteen. With
// "%TERCERO", IDTERCERO stays and a filled CCOSTO is cleared. A field that is carried but blank is
// left for validate() to report.
void PostingConventions::apply_index_list(std::string_view list, MchRecord& line) {
    const std::string upper_list = rt::upper(rt::clip(list));
    for (const ConventionsTag& t : kConventionsTags) {
        rt::CString<21>& value = line.*t.field;
        if (upper_list.empty() || (!value.blank() && !carries_conventions(upper_list, t.tag)))
            value = "";
    }
}

// Joins company, site, date, clock reading and a running counter. The counter makes two lines
// built by the same object at the same clock reading differ.
std::string PostingConventions::line_identifier() {
    const rt::Date today = rt::today();
    return company() + GLO.IDSEDE.clip() + rt::num_text(static_cast<long>(rt::year_of(today))) +
           zero_filled(rt::month_of(today), 2) + zero_filled(rt::day_of(today), 2) +
           rt::num_text(static_cast<long long>(rt::clock_now().clock_number())) +
           rt::num_text(++lines_built);
}

std::string PostingConventions::period_text(std::string_view year, std::string_view month) {
    return rt::clip(year) + rt::clip(month);
}

// Adds a line to QMCH, or merges it into the first line that matches. Returns true when merged and
// false when appended. The caller's entry is not changed, as the work is done on a copy.
bool PostingConventions::add_line(const QmchEntry& given, bool merge) {
    QmchEntry line = given;
    // Clearing comes before the comparison and the push, so data the account does not carry can
    // neither keep two lines apart nor be stored.
    apply_index_list(line.INDICES.str(), line);
    const std::string upper_list = rt::upper(line.INDICES.clip());
    for (QmchEntry& e : QMCH) {
        if (!merge) break;
        // Lines merge only within the same company, voucher, account and period. The tests that
        // follow narrow this further.
        if (e.COMPANIA.clip() != line.COMPANIA.clip() || e.MCPCNS.clip() != line.MCPCNS.clip() ||
            e.CUENTA.clip() != line.CUENTA.clip() || e.ANO.clip() != line.ANO.clip() ||
            e.MES.clip() != line.MES.clip()) {
            continue;
        }
        if (form == Form::PaymentOrder &&
            (e.CNSCIG.clip() != line.CNSCIG.clip() || e.CNSFCT.clip() != line.CNSFCT.clip())) {
            continue;
        }
        // Withholding lines also need the same concept, rate and base. The base is compared, never
        // added up, so a merged line keeps the base of the first.
        if (merge_by_withholding &&
            (e.CPTORETEN.clip() != line.CPTORETEN.clip() || e.PORCENTAJE != line.PORCENTAJE ||
             e.VALORBASE != line.VALORBASE)) {
            continue;
        }
        bool same = true;
        // Only the indices the new line carries are compared; the others were blanked in it above.
        for (const ConventionsTag& t : kConventionsTags) {
            if (carries_conventions(upper_list, t.tag) &&
                (e.*t.field).clip() != (line.*t.field).clip()) {
                same = false;
                break;
            }
        }
        if (!same) continue;
        // The same side adds up, the opposite side is netted. A debit of 100 meeting a credit of
        // 150 gives -50, which becomes 50 on the credit side. Two equal amounts leave a line of 0
        // that keeps its side and stays in QMCH.
        if (rt::upper(e.TIPO.clip()) == rt::upper(line.TIPO.clip())) {
            e.VALOR += line.VALOR;
        } else {
            e.VALOR -= line.VALOR;
            if (e.VALOR < 0) {
                e.VALOR = -e.VALOR;
                e.TIPO = line.TIPO.str();
            }
        }
        return true;
    }
    // Only an appended line gets an identifier; a merged one lives on under the NROASIENTO of the
    // line that absorbed it.
    line.NROASIENTO = line_identifier();
    QMCH.push_back(line);
    return false;
}

// Checks every line instead of stopping at the first finding, so one run reports them all. An
// empty QMCH counts as a failure. It reads the lines without changing them.
bool PostingConventions::validate() {
    if (QMCH.empty()) {
        fail(" NO EXISTE MOVIMIENTO CONTABLE A VALIDAR -  POR FAVOR REVISE ");
        return false;
    }
    if (debug) {
        trace_line(std::string(48, ' ') + "----------------ValidarQMCH---------------------");
        trace_line(" RECORDS(QMCH) " + rt::num_text(static_cast<long>(QMCH.size())));
    }
    rt::OpenedHere cue(CUE);
    bool ok = true;
    // Concerns the current line alone and feeds only the debug trace; `ok` covers the whole run
    // and is the result.
    bool line_ok = true;
    auto finding = [&](const std::string& text) {
        fail(text);
        ok = false;
        line_ok = false;
    };
    // The findings on an account's indices name the account alone.
    auto index_finding = [&](const std::string& text) {
        // fail() puts the prefix in front of whatever it traces, so it is emptied for this one
        // call and put back for the findings that follow.
        const std::string kept = prefix;
        prefix.clear();
        finding(text);
        prefix = kept;
    };
    for (const QmchEntry& line : QMCH) {
        const std::string account = line.CUENTA.clip();
        line_ok = true;
        if (debug) {
            trace_line(" GLO:CIAUSR " + company() + " QMCH:Cuenta " + account + " LOC:INDICES " +
                       line.INDICES.clip() + " QMCH:UBICACION " + line.UBICACION.clip());
            trace_line(" LOC:INDICES " + line.INDICES.clip());
        }
        CUE.clear();
        CUE.COMPANIA = rt::upper(company());
        CUE.CUENTA = account;
        if (!CUE.get(CUE.CUELLAVE)) {
            office_notice("La cuenta " + account +
                          " no existe en el plan de cuentas: créela o corrija la cuenta del "
                          "documento.");
            // The line's indices are still checked after this, since they depend on its own
            // INDICES and not on the CUE record.
            finding(" CUENTA " + account + " NO EXISTENTE EN PLAN DE CUENTA - REVISE");
        }
        const std::string upper_list = rt::upper(line.INDICES.clip());
        // First pass: the index is in the list but the field is blank. With "%TERCERO" and no
        // IDTERCERO on account 1105, the trace reads "PARA LA CUENTA 1105 NO CARGO EL INDICE
        // TERCERO - REVISE".
        for (std::size_t i = 0; i < std::size(kFindings); ++i) {
            if (carries_conventions(upper_list, kConventionsTags[i].tag) &&
                (line.*kConventionsTags[i].field).blank()) {
                office_notice("A la línea de la cuenta " + account + " le falta " +
                              kFindings[i].office +
                              ", que la cuenta pide: complete el documento o quite ese índice "
                              "de la cuenta.");
                index_finding("PARA LA CUENTA " + account + kFindings[i].missing);
            }
        }
        // Second pass, the reverse: the field is filled but the index is not in the list.
        // add_line() has already blanked such fields, so this concerns lines that were changed
        // afterwards or reached QMCH another way.
        for (std::size_t i = 0; i < std::size(kFindings); ++i) {
            const rt::CString<21>& value = line.*kConventionsTags[i].field;
            if (!carries_conventions(upper_list, kConventionsTags[i].tag) && !value.blank()) {
                office_notice("La línea de la cuenta " + account + " trae " + kFindings[i].office +
                              " " + value.clip() +
                              ", que la cuenta no lleva: quite ese dato del documento o añada "
                              "ese índice a la cuenta.");
                index_finding("PARA LA CUENTA " + account + kFindings[i].superfluous +
                              value.clip() + " - REVISE");
            }
        }
        if (debug) {
            trace_line("CUENTA " + account + " INDICES " + line.INDICES.clip() + " VALOR " +
                       rt::num_text(line.VALOR) + " ERRORR# " + (line_ok ? "0" : "1") +
                       " CONTINUA# 1");
        }
    }
    return ok;
}

// Stores the QMCH lines first and the QMCP headers after them, because a header's totals and line
// count come from the lines actually stored. Failures along the way can leave part of the voucher
// written, so it needs the rollback of unit().
bool PostingConventions::write(std::string_view type, std::string_view number,
                               std::string_view disbursement) {
    rt::OpenedHere mch(MCH), mcp(MCP);
    const std::string t = rt::clip(type), n = rt::clip(number);
    if (sort_lines) {
        // Sides are in descending order, which puts "DB" ahead of "CR", and accounts ascend within
        // each side. Being stable, the sort keeps lines of the same side and account in the order
        // they were added.
        std::stable_sort(QMCH.begin(), QMCH.end(), [](const QmchEntry& a, const QmchEntry& b) {
            const std::string ta = rt::upper(a.TIPO.clip()), tb = rt::upper(b.TIPO.clip());
            if (ta != tb) return ta > tb;
            return rt::compare_text(a.CUENTA.str(), b.CUENTA.str()) < 0;
        });
    }
    // Returns true when the record must be skipped, having already reported which part of the
    // period is blank.
    auto blank_period = [&](const rt::CString<5>& year, const rt::CString<3>& month) {
        if (year.blank()) {
            fail("NO SE PUEDE GRABAR CONTABILIZACION CON AÑO EN BLANCO (MCP)");
            return true;
        }
        if (month.blank()) {
            fail("NO SE PUEDE GRABAR CONTABILIZACION CON MES EN BLANCO (MCP)");
            return true;
        }
        return false;
    };
    struct Totals {
        double debit = 0, credit = 0;
        std::int32_t lines = 0;
    };
    std::vector<std::pair<std::string, Totals>> totals;  // by voucher identifier
    // Finds the sums of a voucher or starts them at zero. The reference is good only until another
    // voucher is added, as push_back may move the vector's elements; callers use it at once or
    // copy it.
    auto totals_of = [&](const std::string& mcpcns) -> Totals& {
        for (auto& [id, sums] : totals) {
            if (id == mcpcns) return sums;
        }
        totals.push_back({mcpcns, Totals{}});
        return totals.back().second;
    };
    for (QmchEntry& line : QMCH) {
        static_cast<MchRecord&>(MCH) = static_cast<const MchRecord&>(line);
        MCH.COMPROBANTE = t;
        MCH.DOCUMENTO = n;
        MCH.REFERENCIA1 = rt::clip(disbursement);
        if (blank_period(MCH.ANO, MCH.MES)) {
            // A bank movement stops at its first bad line, while the other forms go on and report
            // the remaining ones. Either way the headers are still processed, and the raised ERROR
            // makes the result false.
            if (form == Form::BankMovement) break;
            continue;
        }
        if (!MCH.add()) {
            // The code is read before anything else can replace it. The driver's message is added
            // only when the cause was not a duplicate key.
            const bool duplicate = rt::error_code() == rt::kDuplicateKey;
            fail("MOVIMIENTO CONTABLE PARA COMPROBANTE " + t + " Y DOCUMENTO " + n +
                 " NO GENERADO, YA EXISTE (MCH)" + (duplicate ? "" : " " + rt::driver_message()));
            if (form == Form::BankMovement) break;
            continue;
        }
        // Type and number go back to the QMCH line only once its record is stored, so a line that
        // was skipped does not receive them here.
        line.COMPROBANTE = t;
        line.DOCUMENTO = n;
        GLO.ANO = MCH.ANO.str();
        GLO.MES = MCH.MES.str();
        PctGroup cleared;
        // Needs the stored line still in MCH and its period in the globals, both set just above. A
        // nonzero result ends the method at once, before any header is written.
        if (XOBEQ::CONTROLCUENTAS(1, cleared) != 0) {
            ERROR = 1;
            return false;
        }
        Totals& sums = totals_of(MCH.MCPCNS.clip());
        (rt::upper(MCH.TIPO.clip()) == "DB" ? sums.debit : sums.credit) += MCH.VALOR;
        ++sums.lines;
    }
    for (const QmcpEntry& header : QMCP) {
        static_cast<McpRecord&>(MCP) = static_cast<const McpRecord&>(header);
        // A copy of the sums. A header none of whose lines were stored gets zero totals and a
        // count of 0.
        const Totals sums = totals_of(MCP.MCPCNS.clip());
        MCP.COMPROBANTE = t;
        MCP.DOCUMENTO = n;
        MCP.TOTALDEBITO = sums.debit;
        MCP.TOTALCREDITO = sums.credit;
        MCP.REFERENCIA1 = rt::clip(disbursement);
        MCP.NROASIENTOS = sums.lines;
        if (blank_period(MCP.ANO, MCP.MES)) continue;
        if (!MCP.add()) {
            const bool duplicate = rt::error_code() == rt::kDuplicateKey;
            fail("MOVIMIENTO CONTABLE PARA COMPROBANTE " + t + " Y DOCUMENTO " + n +
                 " NO GENERADO, YA EXISTE (MCP)" + (duplicate ? "" : " " + rt::driver_message()));
        }
    }
    // Tests the shared flag, so an error raised earlier in the same unit, such as a finding of
    // validate(), also makes this false.
    return ERROR == 0;
}

// Runs the steps as one transaction: everything they stored is committed together or rolled back.
// The steps return nothing and report failure only through ERROR, so one that just returns false
// without raising it would still be committed. If no transaction can be started, the steps are not
// run.
bool PostingConventions::unit(const std::function<void()>& steps) {
    rt::Transaction tx;
    if (!tx.active()) {
        fail("CONTABILIZACION NO REALIZADA: " + rt::driver_message());
        return false;
    }
    // Cleared just before the steps, so a failure left from an earlier unit does not roll this one
    // back.
    ERROR = 0;
    steps();
    if (ERROR != 0) {
        tx.rollback();
        return false;
    }
    if (!tx.commit()) {
        fail("CONTABILIZACION NO REALIZADA: " + rt::driver_message());
        return false;
    }
    return true;
}
