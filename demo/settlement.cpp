#include "demo/settlement.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/tables/ccov.h"
#include "data/tables/ces.h"
#include "data/tables/ctb.h"
#include "data/tables/empv.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mtr.h"
#include "data/tables/nvs.h"
#include "data/tables/pce.h"
#include "data/tables/pss.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/company_files.h"
#include "demo/conceptvars.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

namespace {

// A table whose first row is the one in force: its rows are replaced by the one row
// `fill` sets.
bool put_only_row(rt::Table& table, const std::function<void()>& fill) {
    rt::OpenedHere open(table);
    if (!table.is_open() || !table.send_sql("DELETE FROM " + table.name())) return false;
    table.clear();
    fill();
    return table.add();
}

// Adds the buffer `fill` sets as a new row.
bool add_row(rt::Table& table, const std::function<void()>& fill) {
    rt::OpenedHere open(table);
    if (!table.is_open()) return false;
    table.clear();
    fill();
    return table.add();
}

// The demo's own: Hugo Mejía's novelties and pending settlement, and the agreement of Ana
// Gómez.
bool make_settlement_people();

}  // namespace

bool put_settlement_settings(std::string_view retirement_day_included) {
    return put_only_row(VLD, [&] { VLD.F_RET_INCL = retirement_day_included; });
}

bool put_severance_settings(std::int32_t days_of_year, rt::Date last_consolidation) {
    return put_only_row(PCE, [&] {
        PCE.DIAS_ANO = days_of_year;
        PCE.F_ULT_CONS = last_consolidation;
    });
}

bool put_novelty_codes(std::string_view entry, std::string_view retirement,
                       std::string_view transfer_in) {
    return put_only_row(PSS, [&] {
        PSS.NOVED_ING = entry;
        PSS.NOVED_RET = retirement;
        PSS.NOVED_TDA = transfer_in;
    });
}

bool put_social_security_novelty(const SocialSecurityNoveltyRow& n) {
    return add_row(NVS, [&] {
        NVS.ANO = n.year;
        NVS.MES = n.month;
        NVS.EMP_SS = n.administrator;
        NVS.SUCURSAL = n.branch;
        NVS.SERVICIO = n.service;
        NVS.COD_NOVEDAD = n.code;
        NVS.F_INI = n.start;
        NVS.DOCTO_IDENT = n.document;
    });
}

bool put_settlement_header(const SettlementHeaderRow& h, std::int32_t& id) {
    const bool ok = add_row(LQE, [&] {
        LQE.EMPLEADO = h.employee;
        LQE.F_RETIRO = h.retired;
        LQE.F_LIQ = h.settled;
        LQE.ESTADO = h.state;
        LQE.PER_PRO_ACUM = h.accumulation_period;
        LQE.PER_PRO_ULP = h.last_payroll_period;
        LQE.F_ULP = h.last_paid;
    });
    id = ok ? LQE.CNS : 0;
    return ok;
}

bool put_settlement_line(const SettlementLineRow& l) {
    return add_row(LQD, [&] {
        LQD.CNS_LQE = l.header;
        LQD.EMPLEADO = l.employee;
        LQD.F_RETIRO = l.retired;
        LQD.CONCEPTO = l.concept_code;
        LQD.VALOR = l.value;
        LQD.HORAS = l.hours;
        LQD.DIAS_PORC = l.days;
        LQD.ESTADO = l.state;
        LQD.MANUAL_ = l.manual;
        LQD.INDRELIQ = l.reliquidation;
        LQD.CNS_RELIQ = l.reliquidated;
        LQD.VALOR_RELIQ = l.value_before;
        LQD.HORAS_RELIQ = l.hours_before;
        LQD.AREA = l.area;
        LQD.CCOSTO = l.cost_centre;
        LQD.N_PRESTAMO = " ";
    });
}

bool put_severance_record(const SeveranceRecordRow& r) {
    return add_row(CES, [&] {
        CES.EMPLEADO = r.employee;
        CES.F_LIQ = r.date;
        CES.ESTADO = r.state;
        CES.CES_PAG = r.paid;
        CES.INT_PAG = r.interest_paid;
        CES.CES_CON = r.consolidated;
        CES.INT_CON = r.interest_consolidated;
        CES.SAL_PRO_CES = r.monthly_salary;
        CES.TIEMPO = r.days;
        CES.DIAS_AUSE = r.absence_days;
        CES.FONDO = r.fund;
        CES.FNCFONDO = r.fund_financing;
    });
}

bool put_agreement_contract(const AgreementContractRow& c) {
    return upsert(EMPV, EMPV.EMPVLLAVE, [&] {
        EMPV.EMPLEADO = c.employee;
        EMPV.CONVENIO = c.agreement;
        EMPV.TIPO_NOM = c.payroll_type;
        EMPV.CLASE_NOM = c.payroll_class;
    });
}

bool put_agreement_structure(const AgreementStructureRow& s) {
    return upsert(CCOV, CCOV.CCOVLLAVE, [&] {
        CCOV.CONVENIO = s.agreement;
        CCOV.CODIGO = s.code;
        CCOV.INDICE = s.dimension;
        CCOV.DATOINDICE = s.value;
    });
}

bool put_contract_type(const ContractTypeRow& c) {
    return upsert(CTB, CTB.CTBLLAVE, [&] {
        CTB.TP_CONTR = c.code;
        CTB.DESCRIPCION = c.description;
        CTB.FIJO = c.fixed_term ? "S" : "";
        CTB.OBRA = c.task ? "S" : "";
    });
}

bool put_retirement_reason(const RetirementReasonRow& r) {
    return upsert(MTR, MTR.MTRLLAVE, [&] {
        MTR.MOT_RETIRO = r.code;
        MTR.DESCRIPCION = r.description;
        MTR.TERMINA = r.ended_by;
        MTR.JUSTA_CAUSA = r.just_cause;
    });
}

bool make_settlement_demo() {
    // The contract types and retirement reasons the indemnity reads, and the concepts of a
    // year's severance not yet consigned and its interest not yet paid (0402, 0403), are the
    // standard configuration's files.
    // The settlement counts the retirement day as worked, in years of 360 days since the
    // last consolidation of severance (open-year moves it on): the standard configuration's
    // files of its settings.
    // The two minimum wages up to which the transport subsidy is paid (Ley 15 de 1959), which
    // the settlement's subsidy reads, are system variable 2 of the standard file's system
    // years.
    for (rt::Table* t : std::initializer_list<rt::Table*>{&VLD, &PCE}) t->clear();
    return make_settlement_people();
}

namespace {

bool make_settlement_people() {
    // The codes of the integrated contribution return are the standard file's of the
    // self-assessment's settings.
    // Hugo Mejía joined his health administrator when he was hired, moved to it again
    // from another administrator in June 2024, and retires on 11 December 2026: the demo's
    // file of the novelties reported before the system, named by his document alone on the
    // service "1" that the validity days read, loaded before December's calendar is written.
    {
        std::vector<std::string> faults;
        if (!load_company_files({"NVSA"}, faults)) return false;
    }
    // His settlement is pending: the history paid him up to 30 November, and the settlement
    // pays the rest, in the first fortnight of December: the demo's file of retirements, with
    // his reason (dismissal without just cause).
    {
        rt::OpenedHere lqe(LQE);
        if (!LQE.send_sql("SELECT * FROM LQE WHERE LQE.EMPLEADO = 'E008'")) return false;
        if (!LQE.next()) {
            std::vector<std::string> faults;
            if (!load_company_files({"LQE"}, faults)) return false;
        }
    }
    // Ana Gómez works under the agreement "CONV01" of the administrative area: the demo's files
    // of agreement contracts and of the agreements' structure.
    {
        std::vector<std::string> faults;
        if (!load_company_files({"EMPV", "CCOV"}, faults)) return false;
    }
    // The buffers are left as a caller would find them.
    for (rt::Table* t : std::initializer_list<rt::Table*>{&PSS, &NVS, &LQE, &LQD, &EMPV, &CCOV}) {
        t->clear();
    }
    return true;
}

}  // namespace

}  // namespace demo
