// The multidimensional-analysis rows of the exported lines: every journal line with a cost
// centre adds its amount to the group row (DTA10100) of its journal entry, account, line
// number and group, and to the code row (DTA10200) of that group and its cost centre; in
// the versions that ask for it, every payables distribution with a cost centre does the
// same under its voucher. Writing them never changes the line's result, but every failure
// is counted.
#include <cstdint>
#include <string>

#include "common/sql_literals.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/puc.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/tables.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace gp {

namespace {

rt::DateTime analysis_base_date() {
    return rt::DateTime{rt::make_date(1, 1, 1900), rt::Time{}};
}

// The group as the ledger stores it: clipped and cut to its 15 characters, so that the
// lookup finds the row a longer value made.
std::string analysis_group(const std::string& value) {
    return rt::fit_at_most(rt::clip(value), 15);
}

// What a line hands to its two rows.
struct AnalysisLine {
    bool payables = false;
    std::int32_t sequence = 0;
    std::string series, reference, document;  // DOCNUMBR: the voucher of a payables line
    std::string group, centre;
    double amount = 0;
    std::int32_t entry = 0;  // the journal entry; 0 for a payables line
    rt::DateTime date{};
    std::string batch;  // POSTDESC of a payables line's code row
};

std::string analysis_lead(const AnalysisLine& l, const char* table) {
    std::string sql = std::string("SELECT * FROM ") + table +
                      "  WHERE DTASERIES = " + FNSQLFMT(l.series) +
                      " AND DTAREF = " + FNSQLFMT(l.reference);
    if (l.payables) sql += " AND DOCNUMBR = " + FNSQLFMT(l.document);
    return sql + " AND ACTINDX = " + FNSQLFMT(PUC.CNSPUC_GP.clip());
}

// A journal line's rows are its entry's: lines of other entries, and of later exports,
// with the same line number get rows of their own. A payables line's are its voucher's.
std::string analysis_entry(const AnalysisLine& l) {
    if (l.payables) return {};
    return " AND JRNENTRY = " + FNSQLFMT(static_cast<long>(l.entry));
}

std::int32_t analysis_index() {
    return static_cast<std::int32_t>(rt::to_number(PUC.CNSPUC_GP.clip()));
}

}  // namespace

void ExportadorGP::ProcesarDTA(std::int32_t sequence) {
    if (VISUALIZAR != 0) {
        if (p.dta_payables) rt::append_trace_line(std::string(35, ' '));
        rt::append_trace_line("CUENTA MCH " + MCH.CUENTA.clip() + " CNS GP " +
                              PUC.CNSPUC_GP.clip() + " CENTRO DE COSTO " + MCH.CCOSTO.clip() +
                              " Tosk:GP_GROUPID " + txt("Tosk:GP_GROUPID"));
    }
    if (p.dta_trace_only || MCH.CCOSTO.clip().empty()) return;
    VALIDA_DTA10100(sequence);
    VALIDA_DTA10200(sequence);
}

void ExportadorGP::ProcesarDTAFCTI(std::int32_t sequence) {
    if (VISUALIZAR != 0) {
        rt::append_trace_line("CUENTA FCTI " + FCTI.IMPUTACION.clip() + " CNS GP " +
                              PUC.CNSPUC_GP.clip() + " CENTRO DE COSTO " + FCTI.CCOSTO.clip() +
                              " Tosk:GP_GROUPID " + txt("Tosk:GP_GROUPID") + " PM10000:VCHNUMWK " +
                              PM10000.VCHNUMWK.clip());
    }
    if (FCTI.CCOSTO.clip().empty()) return;
    // The voucher in the reference's first 20 positions, "0" in the 21st.
    std::string reference = PM10000.VCHNUMWK.clip();
    reference.resize(20, ' ');
    reference += '0';
    if (VISUALIZAR != 0) {
        rt::append_trace_line(" PM10000:VCHNUMWK " + PM10000.VCHNUMWK.clip() + " LOC:DTAREF " +
                              reference + " LOC:DTAREF[21] " + reference.substr(20, 1));
    }
    VALIDA_DTA10100FCTI(sequence, reference);
    VALIDA_DTA10200FCTI(sequence, reference);
}

namespace {

// The group row of the line: found rows grow by its amount, else it is added.
void analysis_group_row(ExportadorGP& x, const AnalysisLine& l) {
    const char* name = l.payables ? "VALIDA_DTA10100FCTI" : "VALIDA_DTA10100";
    const std::string sql = analysis_lead(l, "DTA10100") +
                            " AND SEQNUMBR = " + FNSQLFMT(static_cast<long>(l.sequence)) +
                            " AND GROUPID = " + FNSQLFMT(l.group) + analysis_entry(l);
    const bool traced = x.VISUALIZAR != 0;
    if (traced) rt::append_trace_line(" " + std::string(name) + " " + sql);
    long found = 0;
    if (!DTA10100.send_sql(sql)) {
        // Counted, and then no row is found.
        x.fail_line("Error En Sentencia SQL " + std::string(name) + " = " + sql + " " +
                    rt::clip(rt::driver_message()));
    } else {
        while (DTA10100.next()) {
            found = 1;
            if (traced) {
                rt::append_trace_line(
                    " ENCONTRO DTA10100  VALOR " + rt::num_text(DTA10100.GROUPAMT) +
                    (l.payables ? " FCTI:VR_TOTAL " : " MCH:VALOR ") + rt::num_text(l.amount));
            }
            DTA10100.GROUPAMT += l.amount;
            if (!DTA10100.put()) {
                x.fail_line(" ERROR MODIFICANDO DTA10100  " + rt::error_text() + " " +
                            std::to_string(rt::error_code()));
                return;
            }
            if (traced) {
                rt::append_trace_line(
                    (l.payables ? " MODIFICANDO DTA10100 VALOR " : " NUEVO VALOR DTA10100 ") +
                    rt::num_text(DTA10100.GROUPAMT));
            }
        }
    }
    if (traced && l.payables) rt::append_trace_line(" ENCON# " + std::to_string(found));
    if (found != 0) return;
    DTA10100.clear();
    DTA10100.DTASERIES = static_cast<std::int16_t>(rt::to_number(l.series));
    DTA10100.DTAREF = l.reference;
    DTA10100.ACTINDX = analysis_index();
    DTA10100.SEQNUMBR = l.sequence;
    DTA10100.GROUPID = l.group;
    DTA10100.DOCNUMBR = l.document;
    DTA10100.GROUPAMT = l.amount;
    DTA10100.JRNENTRY = l.entry;
    DTA10100.TRXDATE = l.date;
    DTA10100.PSTGSTUS = 1;
    if (!DTA10100.add()) {
        x.fail_line(" ERROR ADICIONANDO DTA10100  " + rt::error_text() + " " +
                    std::to_string(rt::error_code()));
        return;
    }
    if (traced) {
        rt::append_trace_line(" CREANDO DTA10100 CNS CUENTA " + PUC.CNSPUC_GP.clip() +
                              " SECUENCIA " + std::to_string(l.sequence) + " VALOR " +
                              rt::num_text(DTA10100.GROUPAMT) + " GL10000:JRNENTRY " +
                              std::to_string(l.entry));
    }
}

// The code row of the line's group and cost centre, the same way.
void analysis_code_row(ExportadorGP& x, const AnalysisLine& l) {
    const char* name = l.payables ? "VALIDA_DTA10200FCTI" : "VALIDA_DTA10200";
    const std::string sql = analysis_lead(l, "DTA10200") + " AND GROUPID = " + FNSQLFMT(l.group) +
                            " AND SEQNUMBR = " + FNSQLFMT(static_cast<long>(l.sequence)) +
                            " AND CODEID = " + FNSQLFMT(l.centre) + analysis_entry(l);
    const bool traced = x.VISUALIZAR != 0;
    if (traced) rt::append_trace_line(" " + std::string(name) + " " + sql);
    long found = 0;
    if (!DTA10200.send_sql(sql)) {
        x.fail_line("Error En Sentencia SQL " + std::string(name) + " = " + sql + " " +
                    rt::clip(rt::driver_message()));
    } else {
        while (DTA10200.next()) {
            found = 1;
            if (traced) {
                rt::append_trace_line(
                    " ENCONTRO DTA10200  VALOR " + rt::num_text(DTA10200.CODEAMT) +
                    (l.payables ? " FCTI:VR_TOTAL " : " MCH:VALOR ") + rt::num_text(l.amount));
            }
            DTA10200.CODEAMT += l.amount;
            if (!DTA10200.put()) {
                x.fail_line(" ERROR MODIFICANDO DTA10200  " + rt::error_text() + " " +
                            std::to_string(rt::error_code()));
                return;
            }
            if (traced) {
                rt::append_trace_line(
                    (l.payables ? " MODIFICANDO DTA10200 VALOR " : " NUEVO VALOR DTA10200 ") +
                    rt::num_text(DTA10200.CODEAMT));
            }
        }
    }
    if (traced && l.payables) rt::append_trace_line(" ENCON# " + std::to_string(found));
    if (found != 0) return;
    DTA10200.clear();
    DTA10200.DTASERIES = static_cast<std::int16_t>(rt::to_number(l.series));
    DTA10200.DTAREF = l.reference;
    DTA10200.ACTINDX = analysis_index();
    DTA10200.SEQNUMBR = l.sequence;
    DTA10200.GROUPID = l.group;
    DTA10200.CODEID = l.centre;
    DTA10200.DOCNUMBR = l.document;
    DTA10200.POSTDESC = l.batch;
    DTA10200.CODEAMT = l.amount;
    DTA10200.JRNENTRY = l.entry;
    DTA10200.TRXDATE = l.date;
    if (!DTA10200.add()) {
        x.fail_line(" ERROR ADICIONANDO DTA10200  " + rt::error_text() + " " +
                    std::to_string(rt::error_code()));
        return;
    }
    if (traced) {
        rt::append_trace_line(" CREANDO DTA10200 CNS CUENTA " + PUC.CNSPUC_GP.clip() +
                              " SECUENCIA " + std::to_string(l.sequence) + " VALOR " +
                              rt::num_text(DTA10200.CODEAMT) + " CENTRO DE COSTO " + l.centre);
    }
}

AnalysisLine journal_analysis_line(const std::string& group, std::int32_t sequence) {
    AnalysisLine l;
    l.sequence = sequence;
    l.series = "2";
    l.reference = "000000N";
    l.group = analysis_group(group);
    l.centre = MCH.CCOSTO.clip();
    l.amount = MCH.VALOR;
    l.entry = GL10000.JRNENTRY;
    l.date = analysis_base_date();
    return l;
}

// A payables line belongs to no journal entry: its rows carry entry 0 and are found by
// their voucher.
AnalysisLine payables_analysis_line(const std::string& group, std::int32_t sequence,
                                    const std::string& reference) {
    AnalysisLine l;
    l.payables = true;
    l.sequence = sequence;
    l.series = "4";
    l.reference = reference;
    l.document = PM10000.VCHNUMWK.clip();
    l.group = analysis_group(group);
    l.centre = FCTI.CCOSTO.clip();
    l.amount = FCTI.VR_TOTAL;
    l.entry = 0;
    l.date = PM10000.DOCDATE;
    l.batch = SY00500.BACHNUMB.clip();
    return l;
}

}  // namespace

void ExportadorGP::VALIDA_DTA10100(std::int32_t sequence) {
    analysis_group_row(*this, journal_analysis_line(txt("Tosk:GP_GROUPID"), sequence));
}

void ExportadorGP::VALIDA_DTA10200(std::int32_t sequence) {
    analysis_code_row(*this, journal_analysis_line(txt("Tosk:GP_GROUPID"), sequence));
}

void ExportadorGP::VALIDA_DTA10100FCTI(std::int32_t sequence, const std::string& reference) {
    analysis_group_row(*this, payables_analysis_line(txt("Tosk:GP_GROUPID"), sequence, reference));
}

void ExportadorGP::VALIDA_DTA10200FCTI(std::int32_t sequence, const std::string& reference) {
    analysis_code_row(*this, payables_analysis_line(txt("Tosk:GP_GROUPID"), sequence, reference));
}

}  // namespace gp
