// The multidimensional-analysis rows of the journal lines (version 18): every line with a
// cost centre adds its amount to its journal entry's group row (DTA10100) and code row
// (DTA10200) of its account, line number and group.
#include <string>

#include "common/sql_literals.h"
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

rt::DateTime dta_base_date() {
    return rt::DateTime{rt::make_date(1, 1, 1900), rt::Time{}};
}
// The group as the ledger stores it: clipped and cut to its 15 characters, so that the
// lookup finds the row a longer value made.
std::string dta_group(const std::string& value) {
    return rt::fit_at_most(rt::clip(value), 15);
}
// The rows of one journal entry, account, line number and group (the entry named, so
// that lines of other entries and of later exports get rows of their own).
std::string dta_keys(std::int32_t sequence, const std::string& group) {
    return " AND ACTINDX = " + FNSQLFMT(PUC.CNSPUC_GP.clip()) +
           " AND SEQNUMBR = " + FNSQLFMT(static_cast<long>(sequence)) +
           " AND GROUPID = " + FNSQLFMT(group) +
           " AND JRNENTRY = " + FNSQLFMT(static_cast<long>(GL10000.JRNENTRY));
}

}  // namespace

void ExportadorGP::VALIDA_DTA(std::int32_t sequence) {
    if (VISUALIZAR != 0) {
        rt::append_trace_line("CUENTA MCH " + MCH.CUENTA.clip() + " CNS GP " +
                              PUC.CNSPUC_GP.clip() + " CENTRO DE COSTO " + MCH.CCOSTO.clip() +
                              " Tosk:GP_GROUPID " + txt("Tosk:GP_GROUPID"));
    }
    if (MCH.CCOSTO.clip().empty()) return;
    VALIDA_DTA10100(sequence);
    VALIDA_DTA10200(sequence);
}

void ExportadorGP::VALIDA_DTA10100(std::int32_t sequence) {
    const std::string group = dta_group(txt("Tosk:GP_GROUPID"));
    const std::string sql = "SELECT * FROM DTA10100  WHERE DTASERIES = " + FNSQLFMT("2") +
                            " AND DTAREF = " + FNSQLFMT("000000N") + dta_keys(sequence, group);
    if (VISUALIZAR != 0) rt::append_trace_line(" VALIDA_DTA10100 " + sql);
    bool found = false;
    if (DTA10100.send_sql(sql)) {
        while (DTA10100.next()) {
            found = true;
            if (VISUALIZAR != 0) {
                rt::append_trace_line(" ENCONTRO DTA10100  VALOR " +
                                      rt::num_text(DTA10100.GROUPAMT) + " MCH:VALOR " +
                                      rt::num_text(MCH.VALOR));
            }
            DTA10100.GROUPAMT += MCH.VALOR;
            if (!DTA10100.put()) {
                fail_line(" ERROR MODIFICANDO DTA10100  " + rt::error_text() + " " +
                          std::to_string(rt::error_code()));
                return;
            }
            if (VISUALIZAR != 0) {
                rt::append_trace_line(" NUEVO VALOR DTA10100 " + rt::num_text(DTA10100.GROUPAMT));
            }
        }
    }
    if (found) return;
    DTA10100.clear();
    DTA10100.DTASERIES = 2;
    DTA10100.DTAREF = "000000N";
    DTA10100.ACTINDX = static_cast<std::int32_t>(rt::to_number(PUC.CNSPUC_GP.clip()));
    DTA10100.SEQNUMBR = sequence;
    DTA10100.GROUPID = group;
    DTA10100.GROUPAMT = MCH.VALOR;
    DTA10100.JRNENTRY = GL10000.JRNENTRY;
    DTA10100.TRXDATE = dta_base_date();
    DTA10100.PSTGSTUS = 1;
    if (!DTA10100.add()) {
        fail_line(" ERROR ADICIONANDO DTA10100  " + rt::error_text() + " " +
                  std::to_string(rt::error_code()));
        return;
    }
    if (VISUALIZAR != 0) {
        rt::append_trace_line(" CREANDO DTA10100 CNS CUENTA " + PUC.CNSPUC_GP.clip() +
                              " SECUENCIA " + std::to_string(sequence) + " VALOR " +
                              rt::num_text(DTA10100.GROUPAMT) + " GL10000:JRNENTRY " +
                              std::to_string(GL10000.JRNENTRY));
    }
}

void ExportadorGP::VALIDA_DTA10200(std::int32_t sequence) {
    const std::string group = dta_group(txt("Tosk:GP_GROUPID"));
    const std::string sql = "SELECT * FROM DTA10200  WHERE DTASERIES = " + FNSQLFMT("2") +
                            " AND DTAREF = " + FNSQLFMT("000000N") + dta_keys(sequence, group) +
                            " AND CODEID = " + FNSQLFMT(MCH.CCOSTO.clip());
    if (VISUALIZAR != 0) rt::append_trace_line(" VALIDA_DTA10200 " + sql);
    bool found = false;
    if (DTA10200.send_sql(sql)) {
        while (DTA10200.next()) {
            found = true;
            if (VISUALIZAR != 0) {
                rt::append_trace_line(" ENCONTRO DTA10200  VALOR " +
                                      rt::num_text(DTA10200.CODEAMT) + " MCH:VALOR " +
                                      rt::num_text(MCH.VALOR));
            }
            DTA10200.CODEAMT += MCH.VALOR;
            if (!DTA10200.put()) {
                fail_line(" ERROR MODIFICANDO DTA10200  " + rt::error_text() + " " +
                          std::to_string(rt::error_code()));
                return;
            }
            if (VISUALIZAR != 0) {
                rt::append_trace_line(" NUEVO VALOR DTA10200 " + rt::num_text(DTA10200.CODEAMT));
            }
        }
    }
    if (found) return;
    DTA10200.clear();
    DTA10200.DTASERIES = 2;
    DTA10200.DTAREF = "000000N";
    DTA10200.ACTINDX = static_cast<std::int32_t>(rt::to_number(PUC.CNSPUC_GP.clip()));
    DTA10200.SEQNUMBR = sequence;
    DTA10200.GROUPID = group;
    DTA10200.CODEID = MCH.CCOSTO.clip();
    DTA10200.CODEAMT = MCH.VALOR;
    DTA10200.JRNENTRY = GL10000.JRNENTRY;
    if (!DTA10200.add()) {
        fail_line(" ERROR ADICIONANDO DTA10200  " + rt::error_text() + " " +
                  std::to_string(rt::error_code()));
        return;
    }
    if (VISUALIZAR != 0) {
        rt::append_trace_line(" CREANDO DTA10200 CNS CUENTA " + PUC.CNSPUC_GP.clip() +
                              " SECUENCIA " + std::to_string(sequence) + " VALOR " +
                              rt::num_text(DTA10200.CODEAMT) + " CENTRO DE COSTO " +
                              MCH.CCOSTO.clip());
    }
}

}  // namespace gp
