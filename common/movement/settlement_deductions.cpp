// The settlement line writer's steps before the line: the running net with its deduction
// controls, the health novelty passed to the payroll novelties, the values by cost centre
// from the novelties, and the health distribution over the cost centres where the
// employee's earnings were reported.
#include <string>

#include "common/bram.h"
#include "common/employee_reads.h"
#include "common/movement.h"
#include "common/movement/settlement_line.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/structure.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/cpr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nvn.h"
#include "data/tables/tev.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

// Prices and shares out the amounts of one settlement concept before its line is written.
// GrabarLqd::run in settlement_line.cpp drives these methods, which pass their results through the
// writer's PrmHrsCpt and PrmVlrCpt and through the shared GLO, EMP, NVN and LQD buffers. The cost
// centre methods gather hours and values in QNVNCCO, then call grabarlqd_ once per entry and zero
// the concept's own amounts if a line was stored. The net in GLO.W_T_DEV runs on from concept to
// concept, so the order in which concepts are settled decides how far a deduction is cut.
double integral_salary_share(double value, std::string_view mode) {
    // A blank relation of the year names no relation: nobody is on integral salary then.
    if (VSY.REL_SALIN.blank() || EMP.REL_LABORAL.clip() != VSY.REL_SALIN.clip()) return value;
    const std::string m = rt::upper(rt::clip(mode));
    if (m != "S" && m != "D") return value;
    // The employee's own factor wins over the year's percentage when it is above zero. If neither
    // is positive, the value goes back unchanged.
    const double factor = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
    if (factor <= 0) return value;
    // The two modes are not inverses of each other. With a factor of 30, "S" turns 1000 into 700
    // (times 0.70), while "D" turns 1300 into 1000 (divided by 1.30), so applying "D" to the 700
    // does not give back the 1000.
    return m == "S" ? value * (1 - factor / 100) : value / (1 + factor / 100);
}

namespace settlement {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}
// The concepts of a grouping, as the condition of a statement on `column`.
std::string in_grouping(std::string_view column, std::string_view grouping) {
    // The column name goes into the statement exactly as given, so callers pass a fixed name. Only
    // the grouping is formatted as a value.
    return std::string(column) +
           " IN (SELECT CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " + FNSQLFMT(grouping) + ")";
}
// A novelty statement that failed: to the clipboard, and the stop.
void stop_on_novelties(const std::string& statement) {
    const std::string words =
        rt::error_text() + " - NVN - " + rt::driver_message() + " " + statement;
    rt::set_clipboard(statement);
    write_stop(words);
}

}  // namespace

// ---- The running net and the deduction controls -------------------------------------------

void GrabarLqd::TIPOCPT() {
    // ESPECIE is kept in the writer because moverespecie reads it later, while the line is being
    // filled. TIPOCPT therefore has to run before the concept's own line is written.
    ESPECIE = variable_of_current("Ldf:Especie", 4);
    const bool in_kind = ESPECIE == "B" || ESPECIE == "Z";
    const std::string kind = rt::clip(rt::first_chars(TBC.TIPO.str(), 1));
    if (in_kind) {
        if (debugging())
            debug(" TIPOCPT en especie " + ESPECIE + " no afecta el neto " + num(GLO.W_T_DEV));
        return;
    }
    // Kind "1" adds to the net and kind "2" takes from it. A concept of another kind is still
    // written as a line but leaves the net as it was.
    if (kind == "1") {
        GLO.W_T_DEV += PrmVlrCpt;
    } else if (kind == "2") {
        // The control runs before the subtraction because it compares the net as it stands with
        // the deduction still to come, and it may lower PrmVlrCpt. The net and the line then use
        // the same reduced amount.
        CTL_DEDUC();
        GLO.W_T_DEV -= PrmVlrCpt;
    }
    if (debugging())
        debug(" TIPOCPT tipo " + kind + " valor " + num(PrmVlrCpt) + " GLO:W_T_DEV " +
              num(GLO.W_T_DEV));
}

namespace {
// Cuts the deduction so that the running net does not fall below the minimum.
void cut_to_minimum(double minimum, double& value) {
    // A minimum of zero or less switches the control off. With a net of 1000 and a minimum of 300,
    // a deduction of 800 would leave 200, so it is cut to 700. With a net of 200 the cut gives
    // -100, which becomes 0: a deduction never turns into a payment.
    if (minimum <= 0) return;
    const double net = GLO.W_T_DEV - value;
    if (minimum > net) {
        value = GLO.W_T_DEV - minimum;
        if (value <= 0) value = 0;
    }
}
}  // namespace

void GrabarLqd::CTL_DEDUC() {
    const double before = PrmVlrCpt;
    // The conditional control needs both the "CD" setting and the concept's own mark. A deduction
    // that lacks either one is held to the fixed minimum DEVMINIMO.
    if (TPCTROLDED == "CD" && variable_of_current("Lqe:CondDed", 4) == "S") {
        CTL_DED_COND();
    } else {
        cut_to_minimum(DEVMINIMO, PrmVlrCpt);
    }
    if (debugging())
        debug(" CTL_DEDUC tipo " + TPCTROLDED + " deduccion " + num(before) + " queda " +
              num(PrmVlrCpt) + " GLO:W_T_DEV " + num(GLO.W_T_DEV));
}

void GrabarLqd::CTL_DED_COND() {
    // The floor is fixed once, from the net at the first conditional deduction, and GLO.PE marks
    // it as fixed for those that follow. With a net of 1000 and PORCONDDED at 50 the floor is 500:
    // a deduction of 700 is cut to 500, and a following one of 100 is cut to 0. Recomputing the
    // floor each time would let it sink along with the net.
    if (GLO.PE.clip() != "X") {
        if (GLO.W_T_DEV > 0) GLO.W_DSCTO_MIN = GLO.W_T_DEV * PORCONDDED / 100;
        GLO.PE = "X";
    }
    cut_to_minimum(GLO.W_DSCTO_MIN, PrmVlrCpt);
}

// ---- The health novelty ----------------------------------------------------------------------

void GrabarLqd::NOVEDAD_SALUD() {
    // The novelty is written only for a concept marked as health base, and not when APLICA_NS is
    // "S". In that mode DISTRIBUIRSALUD works from the settlement's lines instead of from
    // novelties.
    if (BASESALUD != "S" || APLICA_NS == "S") return;
    // The year, month and period read from GLO below are the ones this call finds for the
    // retirement date. If all three stay blank there is no batch to write to, and the novelty is
    // skipped without a stop.
    O_PERIODOS(LQE.F_RETIRO, DEBUG ? 1 : 0);
    if (GLO.ANO.blank() && GLO.MES.blank() && GLO.PRD.blank()) {
        if (debugging())
            debug(" Novedad de salud: el retiro " + trace_date(LQE.F_RETIRO) +
                  " no cae en ningun periodo");
        return;
    }
    // A cost centre already in GLO is respected. The employee's fills in only when it is blank,
    // and the novelty then takes whatever GLO holds.
    if (GLO.W_CCOSTO.blank()) GLO.W_CCOSTO = EMP.CCOSTO.str();
    rt::OpenedHere nvn(NVN);
    rt::OpenedHere tev(TEV);
    rt::OpenedHere wdum(WDUM);

    // The number and the two writes are one unit that holds the batch's lock from the read
    // of the last number on: two settlements at once never take the same number, and the
    // batch totals never miss a novelty that was kept.
    std::string failure;
    const bool ok = rt::in_transaction([&] {
        // The lock key is made of the same six fields that select the last number below. Whoever
        // changes one has to change the other, or two writers could number the same batch under
        // different locks.
        if (!rt::thread_connection().lock_in_transaction(
                "NVN|" + GLO.TIPO_NOM.clip() + "|" + GLO.CLASE_NOM.clip() + "|" + GLO.ANO.clip() +
                "|" + GLO.MES.clip() + "|" + GLO.PRD.clip() + "|" + ENVIOSALUD)) {
            failure = rt::error_text() + " " + rt::driver_message();
            return false;
        }
        const std::string statement =
            "SELECT MAX(NVN.NUMERO) FROM NVN WHERE NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
            " AND NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
            " AND NVN.ANO = " + FNSQLFMT(GLO.ANO) + " AND NVN.MES = " + FNSQLFMT(GLO.MES) +
            " AND NVN.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND NVN.ENVIO = " + FNSQLFMT(ENVIOSALUD);
        if (!WDUM.send_sql(statement)) {
            failure = rt::error_text() + " " + rt::driver_message();
            return false;
        }
        const std::int32_t last =
            WDUM.next() ? static_cast<std::int32_t>(rt::to_long(rt::clip(WDUM.C1.str()))) : 0;
        NVN.clear();
        NVN.NUMERO = last + 1;
        NVN.TIPO_NOM = GLO.TIPO_NOM.clip();
        NVN.CLASE_NOM = GLO.CLASE_NOM.clip();
        NVN.ANO = GLO.ANO.clip();
        NVN.MES = GLO.MES.clip();
        NVN.PERIODO = GLO.PRD.clip();
        NVN.ENVIO = ENVIOSALUD;
        NVN.EMPLEADO = EMP.EMPLEADO.clip();
        NVN.DPTO = EMP.DPTO.str();
        NVN.CCOSTO = GLO.W_CCOSTO.str();
        NVN.CONCEPTO = rt::clip(PrmCptPag);
        NVN.F_P_LIQ = CPR.F_FIN;
        NVN.F_NOVEDAD = CPR.F_FIN;
        NVN.MES_CONTABLE = CPR.MES_CONTABLE.str();
        NVN.HORAS = PrmHrsCpt;
        // This runs before REDONDEAR in run(), so the novelty carries the value as the caller
        // passed it, while the settlement line gets the rounded one.
        NVN.VALOR = PrmVlrCpt;
        NVN.OFICIO = EMP.OFICIO.str();
        NVN.AREA = EMP.AREA.str();
        NVN.GRUPO = EMP.GRUPO.str();
        NVN.SUBGRUPO = EMP.SUBGRUPO.str();
        NVN.UBICACION = EMP.UBICACION.str();
        NVN.NIVEL = EMP.NIVEL.str();
        NVN.SECCION = EMP.SECCION.str();
        NVN.SUC_CIA = EMP.SUC_CIA.str();
        NVN.PROYECTO = EMP.PROYECTO.str();
        NVN.DIVISION = EMP.DIVISION.str();
        NVN.SUBDIVISION = EMP.SUBDIVISION.str();
        NVN.CLASE_EMP = EMP.CLASE_EMP.str();
        NVN.REL_LABORAL = EMP.REL_LABORAL.str();
        NVN.REL_SINDICAL = EMP.REL_SINDICAL.str();
        NVN.NROCONTRATO = EMP.NROCONTRATO.str();
        // buscarporNVN looks for this operation together with ENVIOSALUD, so a change here also
        // changes which novelties are distributed.
        NVN.OPERACION = "9";
        if (!NVN.add()) {
            failure = rt::error_text() + " " + rt::driver_message();
            rt::set_clipboard(rt::driver_message());
            return false;
        }
        employee_reads::forget_novelties();
        TEV.clear();
        TEV.TIPO_NOM = NVN.TIPO_NOM.str();
        TEV.CLASE_NOM = NVN.CLASE_NOM.str();
        TEV.ANO = NVN.ANO.str();
        TEV.MES = NVN.MES.str();
        TEV.PERIODO = NVN.PERIODO.str();
        TEV.ENVIO = NVN.ENVIO.str();
        bool written;
        // The batch total is kept per type, class, year, month, period and shipment. An existing
        // row grows by this novelty: a total of 100.50 with a count of 2 becomes 150.75 and 3
        // after a value of 50.25. A missing row is created with a count of 1.
        if (TEV.get(TEV.TEVLLAVE)) {
            TEV.T_HORAS += NVN.HORAS;
            TEV.T_VALORES = rt::round_to(TEV.T_VALORES + NVN.VALOR, 0.01);
            TEV.NUMERO += 1;
            written = TEV.put();
        } else if (rt::error_code() == rt::kRecordNotFound) {
            TEV.T_HORAS = NVN.HORAS;
            TEV.T_VALORES = rt::round_to(NVN.VALOR, 0.01);
            TEV.NUMERO = 1;
            TEV.USUARIO = WEP.USUARIO.str();
            TEV.FECHA = rt::DateTime{rt::today(), rt::clock_now()};
            TEV.ESTADO = "1";
            written = TEV.add();
        } else {
            // A read that failed for a reason other than a missing row must not lead to an add.
            // The unit fails as a whole, and the novelty added above is not kept without its
            // total.
            written = false;
        }
        if (!written) failure = rt::error_text() + " TEV " + rt::driver_message();
        return written;
    });
    if (!ok) {
        // The text is still empty when the steps themselves raised no failure but the transaction
        // did not go through, so the error is read here.
        if (failure.empty()) failure = rt::error_text() + " " + rt::driver_message();
        write_stop(failure);
        return;
    }
    if (debugging())
        debug(" Novedad de salud " + rt::num_text(NVN.NUMERO) + " envio " + ENVIOSALUD +
              " periodo " + GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip() + " concepto " +
              NVN.CONCEPTO.str() + " valor " + num(NVN.VALOR) + " ccosto " + NVN.CCOSTO.str());
}

// ---- Values by cost centre ---------------------------------------------------------------

void GrabarLqd::VALORES_POR_CCOSTO() {
    // Without a grouping the amounts stay untouched, and the concept goes on to its usual single
    // line. The period is not worked out here: the query uses the year, month and period that GLO
    // already holds.
    const std::string grouping = variable_of_paid("Ldf:AgrupaValor", 20, true);
    if (grouping.empty()) return;
    QNVNCCO.clear();
    {
        rt::OpenedHere nvn(NVN);
        const std::string statement =
            "SELECT * FROM NVN WHERE NVN.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) +
            " AND NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
            " AND NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
            " AND NVN.ANO = " + FNSQLFMT(GLO.ANO) + " AND NVN.MES = " + FNSQLFMT(GLO.MES) +
            " AND NVN.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
            in_grouping("NVN.CONCEPTO", grouping);
        if (debugging()) debug(" Valores por centro de costo " + statement);
        if (!NVN.send_sql(statement)) {
            stop_on_novelties(statement);
            return;
        }
        // Novelties of the same cost centre add up into one share, so two of 100 and 50 in one
        // centre give a single line of 150.
        while (NVN.next()) {
            CostCentreShare& s = QNVNCCO[NVN.CCOSTO.clip()];
            s.HORAS += NVN.HORAS;
            s.VALOR += NVN.VALOR;
        }
    }
    bool written = false;
    for (const auto& [cost_centre, share] : QNVNCCO) {
        // The amounts are set again from the share on every pass because grabarlqd_ converts and
        // rounds these same members in place.
        PrmHrsCpt = share.HORAS;
        PrmVlrCpt = share.VALOR;
        EMP.CCOSTO = cost_centre;
        GLO.W_CCOSTO = cost_centre;
        if (debugging())
            debug(" QNVNCCO " + cost_centre + " horas " + num(share.HORAS) + " valor " +
                  num(share.VALOR));
        if (grabarlqd_()) written = true;
    }
    // grabarlqd_ refuses a call with neither value nor hours, so zeroing both marks the concept as
    // already recorded through its shares.
    if (written) {
        PrmHrsCpt = 0;
        PrmVlrCpt = 0;
    }
}

// ---- The health distribution --------------------------------------------------------------

void GrabarLqd::DISTRIBUIRSALUD() {
    // Rates here are per thousand, not per cent: the default of 40 applied to 1000000 gives
    // 1000000 * 40 / 1000 = 40000.
    const double default_rate = rt::to_number(
        LEERVSV("Liq:PorcDistribSalud", 0, "Porcentaje Default Descuento Salud", "Numerica", "40"));
    QNVNCCO.clear();
    if (APLICA_NS == "S") {
        buscarporLQD(default_rate);
    } else {
        buscarporNVN(default_rate);
    }
    // The loop below overwrites both members, so the concept's own amounts are put aside for the
    // case in which no distributed line is stored. That includes a search that failed or had no
    // grouping, since QNVNCCO is then still empty.
    const double own_hours = PrmHrsCpt;
    const double own_value = PrmVlrCpt;
    bool written = false;
    for (const auto& [cost_centre, share] : QNVNCCO) {
        PrmHrsCpt = share.HORAS;
        PrmVlrCpt = share.VALOR;
        EMP.CCOSTO = cost_centre;
        // Each distributed line belongs to its own cost centre, even when the header
        // already names one: that is what the distribution is for.
        CCOSTO_LINEA = cost_centre;
        // The reduction for integral salary applies to each share after the rate. With a factor of
        // 30, a share of 40000 is written as 28000.
        factor_prestacional();
        if (debugging())
            debug(" DISTRIBUIRSALUD " + cost_centre + " horas " + num(PrmHrsCpt) + " valor " +
                  num(PrmVlrCpt));
        if (grabarlqd_()) written = true;
    }
    // Left filled, this cost centre would override the header's in ESTRUCTURA for the lines
    // written afterwards, such as the devolution.
    CCOSTO_LINEA.clear();
    if (written) {
        PrmHrsCpt = 0;
        PrmVlrCpt = 0;
    } else {
        // Nothing to distribute over: the concept keeps its own line, so that the
        // settlement's health deduction never disappears.
        PrmHrsCpt = own_hours;
        PrmVlrCpt = own_value;
        if (debugging())
            debug(" DISTRIBUIRSALUD sin lineas distribuidas, se graba el concepto " +
                  rt::clip(PrmCptPag) + " valor " + num(PrmVlrCpt));
    }
}

void GrabarLqd::buscarporNVN(double default_rate) {
    // The period is worked out again because NOVEDAD_SALUD may have been left out or may have
    // returned before doing it.
    O_PERIODOS(LQE.F_RETIRO, DEBUG ? 1 : 0);
    const std::string grouping = variable_of_current("Ldf:AgrDistribSalud", 20, true);
    if (grouping.empty()) return;
    // The joined year, month and period are compared with one literal, and the joining operator
    // comes from the dialect because databases differ in it.
    const std::string op = " " + data::concat_operator() + " ";
    const std::string statement =
        "SELECT * FROM NVN WHERE NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
        " AND NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND NVN.ANO" + op + "NVN.MES" + op +
        "NVN.PERIODO = " + FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip()) +
        " AND NVN.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) +
        " AND NVN.ENVIO = " + FNSQLFMT(ENVIOSALUD) + " AND NVN.OPERACION = " + FNSQLFMT("9") +
        " AND " + in_grouping("NVN.CONCEPTO", grouping);
    if (debugging()) debug(" DISTRIBUIRSALUD NVN " + statement);
    rt::OpenedHere nvn(NVN);
    rt::OpenedHere cco(CCO);
    if (!NVN.send_sql(statement)) {
        stop_on_novelties(statement);
        return;
    }
    while (NVN.next()) {
        CCO.clear();
        CCO.CCOSTO = NVN.CCOSTO.str();
        // A cost centre that cannot be read counts as having no rate, and a rate of zero or less
        // falls back to the default. A novelty is therefore never dropped for lack of a rate.
        double rate = CCO.get(CCO.CCOLLAVE) ? CCO.SUB_TPORTE : 0;
        if (rate <= 0) rate = default_rate;
        CostCentreShare& s = QNVNCCO[NVN.CCOSTO.clip()];
        // PrmHrsCpt still holds the concept's own hours here. A concept that came without hours
        // gets shares with a value alone.
        if (PrmHrsCpt > 0) s.HORAS += NVN.HORAS * rate / 1000;
        s.VALOR += NVN.VALOR * rate / 1000;
    }
}

void GrabarLqd::buscarporLQD(double default_rate) {
    // With a factor on the concept, the base of each cost centre is that fixed amount. Otherwise
    // it is the value of the lines found. The two modes also read different groupings.
    const bool factor_mode = TBC.FACTOR > 0;
    const std::string grouping =
        variable_of_current(factor_mode ? "Ldf:Agrup_Cpt_NS" : "Ldf:AgrDistribSalud", 20, true);
    if (grouping.empty()) return;
    const std::string statement = "SELECT * FROM LQD WHERE LQD.CNS_LQE = " + rt::num_text(LQE.CNS) +
                                  " AND LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) + " AND " +
                                  in_grouping("LQD.CONCEPTO", grouping);
    if (debugging()) debug(" DISTRIBUIRSALUD LQD " + statement);
    // The buffer holds the manual line of the concept, if the driver found one: reading
    // the settlement's lines through it must not leave another line there, or the
    // concept's line would be written over that one.
    const rt::RecordSnapshot held = LQD.snapshot();
    if (!LQD.send_sql(statement)) {
        write_stop(rt::error_text() + " " + rt::driver_message());
        LQD.restore(held);
        return;
    }
    while (LQD.next()) {
        const std::string cost_centre = LQD.CCOSTO.clip();
        // The fixed amount counts once per cost centre, however many lines it has. With a factor
        // of 500000 and a rate of 40, three lines in one centre give 20000 and not 60000.
        if (factor_mode && QNVNCCO.count(cost_centre) != 0) continue;
        // The result of the lookup tells which of the two buffers holds the rate, so the call has
        // to come before either FACTOR is read.
        double rate = O_TRAEDST_DTX("LQD", cost_centre, "Ccosto") == 1 ? DTS.FACTOR : DTX.FACTOR;
        if (rate <= 0) rate = default_rate;
        CostCentreShare& s = QNVNCCO[cost_centre];
        if (PrmHrsCpt > 0) s.HORAS += LQD.HORAS * rate / 1000;
        s.VALOR += (factor_mode ? TBC.FACTOR : LQD.VALOR) * rate / 1000;
    }
    LQD.restore(held);
}

void GrabarLqd::factor_prestacional() {
    PrmVlrCpt = integral_salary_share(PrmVlrCpt, "S");
}

}  // namespace settlement
