#include "legal/process_locks.h"

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/run_lock.h"
#include "data/writer_locks.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

std::vector<data::LockAsk> payroll_posting_locks(const std::string& year,
                                                 const std::string& month) {
    const std::string company = GLO.CIAUSR.clip();
    std::vector<data::LockAsk> asks = {
        data::company_units("Contabilización " + company + " " + year + "-" + month, company)};
    for (const QcnEntry& e : GLO.QCN.entries()) {
        asks.push_back(
            data::employee_units(data::payroll_scope(e.TIPO_NOM.clip(), e.CLASE_NOM.clip(),
                                                     e.ANO.clip(), e.MES.clip(), e.PERIODO.clip()),
                                 " EMP.EMPLEADO <> ''"));
    }
    return asks;
}

std::string provision_lock_scope(const std::string& kind, const std::string& year,
                                 const std::string& month) {
    return "Contabilización de " + std::string(kind == "P" ? "Parafiscales" : "Provisiones") + " " +
           GLO.CIAUSR.clip() + " " + year + "-" + month;
}

std::vector<data::LockAsk> provision_locks(const std::string& kind, const std::string& year,
                                           const std::string& month) {
    return {data::company_units(provision_lock_scope(kind, year, month), GLO.CIAUSR.clip())};
}

std::vector<data::LockAsk> settlement_posting_locks(const std::string& year,
                                                    const std::string& month,
                                                    const std::string& day,
                                                    const std::string& voucher,
                                                    bool rule_vouchers) {
    return {data::company_units(
        "Contabilización de liquidaciones " + GLO.CIAUSR.clip() + " " + year + "-" + month + "-" +
            day + " " + (rule_vouchers ? std::string("(comprobantes de las reglas)") : voucher),
        GLO.CIAUSR.clip())};
}

std::vector<data::LockAsk> pila_posting_locks(const std::string& year, const std::string& month,
                                              long calendar) {
    return {data::company_units("Contabilización del PILA " + GLO.CIAUSR.clip() + " " + year + "-" +
                                    month + " planilla " + std::to_string(calendar),
                                GLO.CIAUSR.clip())};
}

std::vector<data::LockAsk> vacation_closing_locks(const std::string& year,
                                                  const std::string& month) {
    const std::string company = GLO.CIAUSR.clip();
    return {data::one_unit("Cierre de Consolidado Vacaciones " + company + " " + year + "-" + month,
                           rt::fit_at_most("ECSE" + year + month + company, 20))};
}

std::string export_lock_scope(const std::string& company) {
    return "Exportación contable " + company;
}

std::vector<data::LockAsk> export_locks(const std::string& company) {
    return {data::company_units(export_lock_scope(company), company)};
}

data::WriterLocks::Outcome take_process_locks(data::WriterLocks& locks, const std::string& process,
                                              const std::vector<data::LockAsk>& asks,
                                              const std::string& refused, std::string& why,
                                              bool tell) {
    why.clear();
    const auto outcome = locks.take(process, asks);
    if (outcome == data::WriterLocks::Outcome::Taken) return outcome;
    why = locks.refusal();
    if (tell) {
        rt::count_failure();
        rt::notice(refused + ": " + why, "Atención", rt::Icon::Hand);
    }
    return outcome;
}

}  // namespace DEMLA
