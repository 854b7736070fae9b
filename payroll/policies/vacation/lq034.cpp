// The vacation policy's driver: the variables, the controls that stop a payment, the pay
// loop over the vacation records selected for the period and the posting of each through
// the restriction step.
#include "payroll/policies/vacation/lq034.h"

#include <string>

#include "common/bram.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_pay {

namespace {

// Runs the vacation policy for one employee, paying and posting the selected records one by one.
// run sets up the shared state and calls ACTIVAR, which applies the stop conditions, has QVAC
// filled and sends each entry through premium_rule and pay_entry. The current entry travels in
// QVAC.buffer, its amount and hours in GLO, and the total gathers in LOC_W_VLR_LIQ. Since
// pay_entry clears the GLO amounts after each posting, run puts the total back for the closing
// steps.
std::string up_lq034(std::string_view s) {
    return rt::upper(rt::clip(s));
}
template <std::size_t N>
void read(rt::String<N>& field, std::string_view key) {
    field = policy::variable(key);
}
template <std::size_t N>
void read(rt::CString<N>& field, std::string_view key) {
    field = policy::variable(key);
}
void read(double& field, std::string_view key) {
    field = policy::number(key);
}

}  // namespace

bool Lq034::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq034::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

void Lq034::run() {
    GLO.TBW = "";
    RUVAK::MOD.INDDINERO = "";
    GLO.W_VLR_LIQ = 0;
    // Registers the parameter; nothing here depends on its value.
    LEERVSV("Savo:VariasSal", 0, "Programacion de varias salidas", "Alfanumerica", "N", "", "");
    // Read before the other parameters because debugging() depends on it; only the low byte of the
    // whole part is kept.
    TBC.DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
    GLO.MLQBASE = 0;
    read(TBC.VALORIZA, "Valoriza");
    read(TBC.VER31VAC, "Ver31Vac");
    // The common course of reported values.
    W_REP = policy::take_reported_values();
    W_HORAS_PAGAR = 0;
    LOC_W_HRS_LIQ = GLO.W_HRS + GLO.W_HRS_P;
    ACTIVAR();
    NOVEDADES();
    if (LOC_W_VLR_LIQ > 0) {
        // The loop left GLO.W_VLR_LIQ at zero, so the total must be restored before AHORROVACA
        // runs.
        GLO.W_VLR_LIQ = LOC_W_VLR_LIQ;
        AHORROVACA();
        GLO.TBW = "";
        TabNEntry& n = GLO.TAB_N.buffer;
        n.BASE = 0;
        n.clear_extras();
    }
    if (debugging()) debug(" LQ034 FIN Total vacaciones " + rt::num_text(LOC_W_VLR_LIQ));
}

void Lq034::read_variables() {
    read(TBC.PAGPRDI, "PagPrDi");
    read(TBC.PAGVADI, "PagVaDi");
    read(TBC.APLIC_FACT, "Aplic_Fact");
    read(TBC.PVACCONSOTRCPT, "PVacConsOtrCpt");
    read(TBC.OTROCPT, "OtroCpt");
    read(TBC.PAGPRIMPVAC, "PagPrimPVac");
    read(TBC.PRIMAXPRD, "PrimaxPrd");
    read(TBC.TOPEDIASPRIM, "TopeDiasPrim");
    read(TBC.APLICFACTJOR, "AplicFactJor");
    read(TBC.RESPFSALINI, "RespFSalIni");
    read(TBC.MNJFEB, "MnjFeb");
    read(TBC.VAC31, "VAC:DIA31");
    read(TBC.SALRD, "SalRd");
    read(TBC.CALENDARIO, "Calendario");
    read(TBC.PAGADIAST, "PagaDiasT");
    read(TBC.OPERACIONDIA, "OperacionDia");
    // The variable is in hundredths: 1500 means 15 days.
    TBC.DIASPAGAR = policy::number("DiasPagar") / 100;
    read(TBC.CTROLANO, "CtrolAno");
    read(TBC.CTROLFLEXIBLE, "CtrolFlexible");
    read(TBC.VALIDA31, "Valida31");
    read(TBC.POLESP, "PolEsp");
    read(TBC.TPDIA31, "TpDia31");
    read(TBC.CPTDIA31, "CptDia31");
    read(TBC.PAGCUMP, "PagCump");
    read(TBC.MNJFEBVACESP, "MnjFebVacEsp");
}

void Lq034::ACTIVAR() {
    // Reported novelties: the policy posts nothing of its own.
    if (W_REP > 0) {
        if (debugging())
            debug(" LQ034 Novedades reportadas " + rt::num_text(W_REP) + ": no se liquida");
        return;
    }
    read(TBC.GRBHRS, "GrbHrs");
    read(TBC.VACPAR, "VacPar");
    read(TBC.NPAG, "Npag");
    if (TBC.NPAG.str() == "S") {
        if (debugging()) debug(" LQ034 No liquidado por Npag");
        return;
    }
    read_variables();
    // Only flexible salaries, when asked.
    if (up_lq034(TBC.CTROLFLEXIBLE.str()) == "S" && up_lq034(GLO.HSLTPSALARIO.str()) != "F") {
        if (debugging())
            debug(" LQ034 No liquidado por CtrolFlexible: salario " + GLO.HSLTPSALARIO.str());
        return;
    }
    // These defaults come after read_variables, which would otherwise overwrite them.
    if (TBC.VAC31.blank()) TBC.VAC31 = GLO.VAC31.str();
    if (TBC.PAGVADI.blank()) TBC.PAGVADI = "T";
    GLO.MLQSALPRO = 0;
    FSALR = 99999;
    // Emptied before VEREXTRAS, so the record count tested next belongs to this run alone.
    QVAC.free();
    VEREXTRAS();
    if (QVAC.records() == 0) {
        if (debugging()) debug(" LQ034 Sin vacaciones para liquidar en el periodo");
        return;
    }
    // Must come before the loop, because premium_rule decides on DIAS_T.
    refresh_days_taken();
    F_SALINI = 0;
    CTROLESP = 0;
    for (long i = 1; i <= QVAC.records(); ++i) {
        QVAC.get(i);
        premium_rule();
        // The premium mark is written back to the queue before paying; pay_entry then reads the
        // same entry from the buffer.
        QVAC.put();
        pay_entry();
    }
}

void Lq034::refresh_days_taken() {
    rt::OpenedHere vac(VAC);
    for (long i = 1; i <= QVAC.records(); ++i) {
        QVAC.get(i);
        // Only entries marked "1" are refreshed, from record 1 of the employee's year; if that
        // record does not exist, the days taken become 0.
        if (QVAC.buffer.INDADIC.str() != "1") continue;
        VAC.clear();
        VAC.EMPLEADO = EMP.EMPLEADO.str();
        VAC.ANO = QVAC.buffer.ANO;
        VAC.CNS = 1;
        QVAC.buffer.DIAS_T = VAC.get(VAC.VACLLAVE) ? VAC.DIAS_T : 0;
        QVAC.put();
    }
}

// Marks the entry with which the days taken reach the limit. With a limit of 7, 3 days taken and 5
// now make 8, so the premium is due; with 8 already taken it is not. A blank state or "3" also
// cancels it. Unless PagPrimPVac is "F", the entry keeps the mark it came with.
void Lq034::premium_rule() {
    if (up_lq034(TBC.PAGPRIMPVAC.str()) != "F") return;
    QvacEntry& e = QVAC.buffer;
    e.WPPRIMAV = 0;
    if (TBC.TOPEDIASPRIM <= 0) TBC.TOPEDIASPRIM = 7;
    if (e.DIAS_T + e.DIAS_VAC >= TBC.TOPEDIASPRIM) e.WPPRIMAV = 1;
    const std::string state = rt::clip(e.ESTADO.str());
    if (e.DIAS_T >= TBC.TOPEDIASPRIM || state.empty() || state == "3") e.WPPRIMAV = 0;
}

void Lq034::pay_entry() {
    const QvacEntry& e = QVAC.buffer;
    WPPRIMAV = e.WPPRIMAV;
    pagvac = e.PAGVAC;
    WPAGDIN = static_cast<std::int32_t>(rt::to_whole(rt::to_number(e.IND_DINERO.str())));
    if (pagvac == 0) {
        if (debugging())
            debug(" LQ034 Vacacion no pagada " + trace_date(e.F_SAL_R) + " " +
                  trace_date(e.F_REG_R));
        return;
    }
    // The work novelty's range: the entry's days away, or the period for money.
    TabNEntry& n = GLO.TAB_N.buffer;
    if (e.F_SAL_R) {
        n.FECHA_INICIO_DATE = e.F_SAL_R;
    } else if (WPAGDIN == 1) {
        n.FECHA_INICIO_DATE = GLO.F_INICIAL;
    }
    if (e.F_REG_R) {
        // The return date is the first day back, so leaving on the 1st and returning on the 16th
        // gives a range of 1 to 15.
        n.FECHA_FINAL_DATE = e.F_REG_R - 1;
    } else if (WPAGDIN == 1) {
        n.FECHA_FINAL_DATE = GLO.F_FINAL;
    }
    // The hours after the last working day are the entry's own: a money entry or a walk
    // that did not run must not hand the other concept an earlier entry's hours.
    wHrsDia = 0;
    LIQUIDAR_();
    // Added before PAGOTROCPTCONS, so a change that step makes to the amount does not enter the
    // total, while the hours are taken after it.
    LOC_W_VLR_LIQ += GLO.W_VLR_LIQ;
    PAGOTROCPTCONS();
    LOC_W_HRS_LIQ = GLO.W_HRS_LIQ;
    GRABA_MVTLIQ();
    // Cleared so that the next entry does not start with this one's hours and value.
    GLO.W_HRS_LIQ = 0;
    GLO.W_VLR_LIQ = 0;
}

// An entry without a positive value posts no line, even if it has hours. GrbHrs "N" posts the
// value with zero hours; "P" posts W_HORAS_PAGAR, or zero when DiasPagar is not positive; other
// settings keep the hours saved by pay_entry.
void Lq034::GRABA_MVTLIQ() {
    if (!(GLO.W_VLR_LIQ > 0)) return;
    GLO.W_HRS_LIQ = LOC_W_HRS_LIQ;
    const std::string hours = up_lq034(TBC.GRBHRS.str());
    if (hours == "N") GLO.W_HRS_LIQ = 0;
    if (hours == "P") GLO.W_HRS_LIQ = TBC.DIASPAGAR > 0 ? W_HORAS_PAGAR : 0;
    GLO.MLQBASE = GLO.MLQSALPRO;
    MVTLIQ();
}

void Lq034::MVTLIQ() {
    policy::post_result();
}

}  // namespace vacation_pay

void LQ034() {
    vacation_pay::Lq034{}.run();
}
