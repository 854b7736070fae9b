// One header's computation: what an earlier computation of it left is removed (automatic
// lines of its retirement date, worksheet rows, health novelties), the hire date, service
// time and monthly salary are set, the employee's accumulations and novelties loaded, the
// concepts settled, and the header rebuilt from its copy taken before the concepts plus
// the figures the policies left.
#include <memory>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/currency.h"
#include "common/movement/header_lines.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/queues_movement.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/hsl.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "data/tables/nom.h"
#include "data/tables/nvn.h"
#include "data/tables/pce.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sqlserver.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/contract.h"
#include "settlement/engine/ldfnw.h"

namespace settlement {

namespace {

// Drives one header through PROCESO, which calls the other steps in a fixed order and works on
// global buffers: LQE for the header, EMP for the employee, HSL for the salary row, GLO and
// ZELOT::MOD for what the policies share. Deletions come first, then dates and service time, then
// salary, then LIQUIDAC. The header is copied just before the concepts run, and afterwards the
// copy is restored and completed from ZELOT::MOD.LDV, so a policy's figure reaches the stored
// header through LDV. A failed deletion, reread or write gives the header up and ends the work on
// it.
std::string num_engine_preparation(double v) {
    return rt::num_text(v);
}

// S means that the retirement day itself counts as worked. PROCESO then moves the dates a day
// ahead, and SUMARLQD in the line base takes that day off again.
bool retirement_day_worked() {
    return rt::clip(VLD.F_RET_INCL.str()) == "S";
}

// The three dates move together. PROCESO calls it with 1 before the service time is counted and
// with -1 after LIQUIDAC; the two calls must stay paired, or the header would keep a shifted date.
void move_retirement(int days) {
    LQE.F_RETIRO = LQE.F_RETIRO + days;
    LQE.F_RET_ANT = LQE.F_RET_ANT + days;
    LQE.FCH_RETAUTO.date = LQE.FCH_RETAUTO.date + days;
}

}  // namespace

// A zero divisor gives 0 and a trace naming the place, the employee and the concept, so a missing
// hours setting yields a zero salary instead of an infinite one.
double Ldfnw::divided(double n, double d, std::string_view where) const {
    if (d != 0) return n / d;
    trace_line(std::string(where) + " division por cero Empleado " + EMP.EMPLEADO.clip() +
               " Concepto " + TBC.CONCEPTO.clip());
    return 0;
}

// Service days from the seniority date to the retirement date in the buffer, by the days
// of the severance year: a year of 360 days or fewer counts months of 30 days.
double Ldfnw::service_days_by_year() const {
    if (PCE.DIAS_ANO <= 360) return commercial_days_between(LQE.F_RETIRO, EMP.F_ANTIGUEDAD, false);
    // Plain calendar difference, which leaves out one end: 1 March to 31 March gives 30. With the
    // date moved ahead to 1 April it gives 31.
    return LQE.F_RETIRO - EMP.F_ANTIGUEDAD;
}

// The lines an earlier computation wrote for the retirement date: all of them, or the
// requested concept's alone when one concept is computed (the lines entered by hand stay).
void Ldfnw::delete_automatic_lines() {
    const std::string only = rt::clip(IN_CONCEPTO.str());
    // Not sent from here: the rows come from header_lines, and the loop below applies the
    // conditions in memory. The text serves the error reports.
    FILTRADO = " SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) + " AND " +
               " LQD.CNS_LQE = " + rt::num_text(LQE.CNS) + " AND " +
               " LQD.MANUAL_ = " + FNSQLFMT(" ") +
               (only.empty() ? std::string() : " AND  LQD.CONCEPTO = " + FNSQLFMT(only)) +
               " ORDER BY LQD.F_RETIRO ";
    rt::OpenedHere lqd(LQD);
    // The header's lines as the concepts will read them: when none goes, the same read
    // answers them.
    const std::shared_ptr<const HeaderLines> lines = header_lines(LQE.EMPLEADO.str(), LQE.CNS);
    if (!lines->sent) {
        ERROR_SQL(false, FILTRADO);
        give_up_header("no se pudieron leer las líneas anteriores: " + rt::driver_message());
        return;
    }
    // The numbers are gathered before anything is removed, because both the scan and the removal
    // use the same LQD buffer.
    std::vector<std::int32_t> ids;
    for (std::size_t row = 0; row < lines->rows.size(); ++row) {
        if (!only.empty() && rt::compare_collated(lines->concepts[row], only) != 0) continue;
        LQD.restore(lines->rows[row]);
        // Compares with the retirement date as stored, so this must run before move_retirement.
        // Lines of the same header with another date stay.
        if (LQD.F_RETIRO == LQE.F_RETIRO && LQD.MANUAL_.blank()) ids.push_back(LQD.CNS);
    }
    lines->put_back_end();
    // Any other code means the list may be incomplete. Nothing has been removed yet, and the
    // header is given up rather than computed on top of lines that might remain.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL(false, FILTRADO);
        give_up_header("no se pudieron leer las líneas anteriores: " + rt::driver_message());
        return;
    }
    for (std::int32_t id : ids) {
        LQD.clear();
        LQD.CNS = id;
        if (!LQD.get(LQD.LQDLLAVE0)) continue;
        if (!LQD.remove()) {
            ERROR_SQL(false, FILTRADO);
            give_up_header("no se pudo borrar una línea anterior: " + rt::driver_message());
            return;
        }
    }
    // Leaves no removed line in the buffer for the concepts to pick up.
    LQD.clear();
}

// Clears the period held in ZELOT::MOD, not one derived from the retirement date as BORRANVNSALUD
// does. It also advances the progress figures once the delete is accepted.
void Ldfnw::BORRA_MEFT() {
    const ZelotModule& m = ZELOT::MOD;
    // Only the settlement's own rows: its withholding and its averages (the payroll's
    // averages of the period stay).
    FILTRADO = " DELETE FROM MEFT  WHERE  (MEFT.TIPO = " + FNSQLFMT("LQE") +
               " OR (MEFT.TIPO = " + FNSQLFMT("PROM") +
               " AND MEFT.TIPO_RET = " + FNSQLFMT("DEFINITIVA") + ")) AND " +
               " MEFT.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) + " AND " +
               " MEFT.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " +
               " MEFT.ANO = " + FNSQLFMT(m.ANO_O) + " AND " + " MEFT.MES = " + FNSQLFMT(m.MES_O) +
               " AND " + " MEFT.PERIODO = " + FNSQLFMT(m.PRD_O) + " AND " +
               " MEFT.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO);
    if (debugging()) debug("BORRADO MEFT " + FILTRADO);
    if (!MEFT.send_sql(FILTRADO)) {
        rt::set_clipboard(rt::clip(FILTRADO));
        const std::string T = rt::num_text(rt::error_code()) + " MEFT " + rt::driver_message() +
                              " " + rt::clip(FILTRADO);
        // A web host has nobody to answer a stop message, so there the text goes to the trace and
        // the failure is counted. In both cases the header is given up.
        if (is_web_host()) {
            trace_line(T);
            rt::count_failure();
        } else {
            rt::stop(T);
        }
        give_up_header("no se pudo borrar la hoja de retención anterior: " + rt::driver_message());
        return;
    }
    // Counted here, before the concepts are settled, so the total includes a header that fails
    // later on.
    ++settlements_done;
    GLO.VALORES = static_cast<double>(settlements_done);
    GLO.HRAFNL = rt::clock_now();
    // Elapsed time since GLO.HRAINI, shown beside the count.
    GLO.HRATTL = rt::Time::from_clock_number(GLO.HRAFNL - GLO.HRAINI);
    refresh_window();
}

void Ldfnw::BORRANVNSALUD() {
    // Goes between the year, month and period columns in the condition below, so that the database
    // joins them into one value.
    P = rt::clip(GLO.DRIVERPEGAR.str());
    ENVIO = rt::clip(rt::fit_at_most(
        LEERVSV("Ldf:EnvioSaludo", 0, "Envio de Salud para liquidaciones Defintivas",
                "Alfanumerica", "SS"),
        2));
    // The year, month and period tested next are read from GLO after this call. If all three are
    // blank there is nothing to match, and the method ends without deleting and without failing
    // the header.
    O_PERIODOS(LQE.F_RETIRO, static_cast<std::uint8_t>(DEBUG != 0), 3);
    if (rt::clip(GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str()).empty()) return;
    FILTRADON = "DELETE NVN  WHERE NVN.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) + " AND " +
                "NVN.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " + "NVN.ANO " + P +
                " NVN.MES " + P +
                " NVN.PERIODO = " + FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip()) +
                " AND " + "NVN.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) + " AND " +
                "NVN.ENVIO = " + FNSQLFMT(ENVIO) + " AND " + "NVN.OPERACION = " + FNSQLFMT("9");
    if (debugging()) debug(" En BOORANVNSALUD " + FILTRADON);
    rt::OpenedHere nvn(NVN);
    if (!ERROR_SQL(NVN.send_sql(FILTRADON), FILTRADON)) {
        give_up_header("no se pudieron borrar las novedades de salud anteriores: " +
                       rt::driver_message());
    }
}

// Walks the salary history in date order and keeps the last row that fits each condition. The
// current salary is the last raise up to the retirement date, and the previous hourly salary comes
// from the last raise before EMP.F_ULT_SALAR. SALARIO stays 0 if no raise is that early. PROCESO
// turns the result into a monthly figure.
void Ldfnw::SAL_BAS() {
    GLO.DSCCPT = " Buscar Salario";
    refresh_window();
    SALARIO = 0;
    // Hours in one pay period: 30 days of 8 hours make 240, so a salary of 2,400,000 gives 10,000
    // an hour.
    const double per_hour = TNM.DIAS_P * TNM.HRS_DIA;
    FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
               " ORDER BY HSL.F_AUMENTO ";
    rt::OpenedHere hsl(HSL);
    if (ERROR_SQL(HSL.send_sql(FILTRADO), FILTRADO)) {
        while (HSL.next()) {
            if (HSL.F_AUMENTO <= LQE.F_RETIRO) {
                SALARIO = HSL.SALARIO;
                GLO.W_SALH_ACT = divided(HSL.SALARIO, per_hour, "SAL_BAS");
            }
            if (HSL.F_AUMENTO < EMP.F_ULT_SALAR) {
                GLO.W_SALH_ANT = divided(HSL.SALARIO, per_hour, "SAL_BAS");
            }
        }
        if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false, FILTRADO);
    }
    // The loop leaves the buffer on the last row read, which may be a raise after the retirement.
    // It is emptied, and what follows reads the row as O_CNSHSL leaves it, blank if that call
    // answers nonzero.
    HSL.clear();
    if (O_CNSHSL() != 0) HSL.clear();
    GLO.HSLFCT = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    GLO.HSLTPSALARIO = HSL.TPSALARIO.str();
    const std::string type = up(HSL.TPSALARIO.str());
    if (type == "H") GLO.HSLCNMED = HSL.CNSEMD.str();
    if (type == "F") {
        // Type F takes its HSLCNMED from CNSEMPB, where type H takes it from CNSEMD.
        GLO.HSLCNMED = HSL.CNSEMPB.str();
        GLO.HSLPORCDESAL = HSL.PORCDESAL;
        GLO.HSLPLUS = HSL.PLUS;
    }
    OTRAMND = 0;
    // For a salary in another currency the amount goes in and comes back through GLO.SALARIO. A
    // positive answer from POLSALARIOMND is traced, and the amount found there is taken either
    // way.
    if (HSL.OTRAMND != 0) {
        OTRAMND = 1;
        GLO.MONEDA = HSL.MONEDA.str();
        GLO.TASA = 1.0;
        GLO.SALARIO = HSL.SALARIO;
        // The global date range is borrowed for the call: its values are kept in FINI and FFIN,
        // replaced by this header's F_INI and F_FIN, and put back afterwards, since PROCESO still
        // uses GLO.F_INICIAL and GLO.F_FINAL.
        FINI = GLO.F_INICIAL;
        FFIN = GLO.F_FINAL;
        GLO.F_INICIAL = F_INI;
        GLO.F_FINAL = F_FIN;
        if (BRAM::POLSALARIOMND() > 0) {
            trace_line("Para empleado " + EMP.EMPLEADO.str() +
                       " Salario por otra moneda CON INCOVENIENTES revise el debug ");
        }
        SALARIO = GLO.SALARIO;
        GLO.W_SALH_ACT = divided(GLO.SALARIO, per_hour, "SAL_BAS");
        GLO.F_INICIAL = FINI;
        GLO.F_FINAL = FFIN;
        if (GLO.SALARIO <= 0) {
            trace_line("Para empleado " + EMP.EMPLEADO.str() + " Salario por otra moneda en Cero ");
        }
    }
}

// For salary types D and M, replaces the monthly salary with one built from an hourly rate, if the
// basic concept names a salary grouping. It needs the type and the HSL row that SAL_BAS left, and
// it runs after the work-time factors were applied, so they do not touch its result.
void Ldfnw::ASIGNATURAS() {
    const std::string type = up(GLO.HSLTPSALARIO.str());
    AGRUPASALARIO.clear();
    if (type == "D") {
        AGRUPASALARIO =
            rt::fit_at_most(VARCPTGEN(VSY.CPTO_BAS.str(), "No", "No", "Ldf:AgrupaSalarioEMD"), 20);
    } else if (type == "M") {
        AGRUPASALARIO =
            rt::fit_at_most(VARCPTGEN(VSY.CPTO_BAS.str(), "No", "No", "Ldf:AgrupaSalario"), 20);
    }
    if (rt::clip(AGRUPASALARIO).empty()) return;
    SALARIO_HORA =
        O_SALEMPM(EMP.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str(), AGRUPASALARIO);
    // At 12,000 an hour and 240 hours a month the salary becomes 2,880,000.
    SALARIO = SALARIO_HORA * TNM.HORS_POR_MES;
    if (debugging())
        debug(" Salario x hora " + num_engine_preparation(SALARIO_HORA) + " para Empleado " +
              EMP.EMPLEADO.clip() + " Salario mes " + num_engine_preparation(SALARIO));
    // The buffer's salary is brought into line for later readers, per pay period rather than per
    // month; the row is not written here.
    HSL.SALARIO = TNM.DIAS_P * TNM.HRS_DIA * SALARIO_HORA;
    if (debugging())
        debug(" En Asiganturas HSL:Salario " + num_engine_preparation(HSL.SALARIO) +
              " HSL:CNSEMD " + HSL.CNSEMD.clip() + " HSL:TPSALARIO " + HSL.TPSALARIO.clip() +
              " TBD:AgrupaSalario " + AGRUPASALARIO);
}

// Sets the ratio of the hours worked before the last raise to the present hours of a pay period.
// It stays 1 when the control is off, no salary change date is set, or no earlier row has hours.
void Ldfnw::CTROL_JORN() {
    ZELOT::MOD.FACTOR_ANT = 1.0;
    JORNADA_ANT = 0;
    if (up(CTLJORN.str()) != "S" || !GLO.W_F_CAMBIO) return;
    FILTRADO = " SELECT * FROM HSL  WHERE  HSL.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
               " ORDER BY  HSL.F_AUMENTO ";
    rt::OpenedHere hsl(HSL);
    if (!ERROR_SQL(HSL.send_sql(FILTRADO), FILTRADO)) return;
    while (HSL.next()) {
        // Rows come in date order, so the first one that is not earlier than the last raise, or is
        // later than the retirement, ends the search.
        if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR || HSL.F_AUMENTO > LQE.F_RETIRO) break;
        JORNADA_ANT = HSL.N_HRS_P;
    }
    if (JORNADA_ANT > 0) {
        // 120 earlier hours against 8 hours by 30 days give 0.5.
        ZELOT::MOD.FACTOR_ANT = divided(JORNADA_ANT, TNM.HRS_DIA * TNM.DIAS_P, "CTROL_JORN");
    }
}

// Loads the period's novelties, apart from operation 5, into the queue GLO.TAB_N. It adds to
// whatever the queue and its counter hold, so PROCESO empties both first.
void Ldfnw::CARGAR_NVN() {
    const ZelotModule& m = ZELOT::MOD;
    FILTRADO = "SELECT * FROM NVN  WHERE NVN.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) + "  AND " +
               "NVN.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + "  AND " +
               "NVN.ANO = " + FNSQLFMT(m.ANO_O) + "  AND " + "NVN.MES = " + FNSQLFMT(m.MES_O) +
               "  AND " + "NVN.PERIODO = " + FNSQLFMT(m.PRD_O) + "  AND " +
               "NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + "  AND " + "NVN.OPERACION <> " +
               FNSQLFMT("5") + " ORDER BY NVN.CONCEPTO,NVN.CCOSTO";
    if (debugging()) debug(" FILTRADO NVN " + FILTRADO);
    rt::OpenedHere nvn(NVN);
    if (!ERROR_SQL(NVN.send_sql(FILTRADO), FILTRADO)) return;
    while (NVN.next()) {
        ++GLO.N_NVN;
        TabNEntry& t = GLO.TAB_N.buffer;
        // The entry is a reference to the queue's single buffer, so it is reset for each row;
        // otherwise a field that is not filled would keep the previous novelty's value.
        t = TabNEntry{};
        fill_tabn_from_nvn(t);
        // Comes from the employee, not from the novelty row.
        t.ALTORIESGOPENSION = EMP.ALTORIESGOPENSION;
        // Inserted by tabn_concept_less, so the queue is in that order whatever the row order.
        GLO.TAB_N.add_sorted(tabn_concept_less);
        if (debugging())
            debug(" GRABAR NOVEDAD EN GLO:Tab_N TBN:Concepto " + t.CONCEPTO.clip() +
                  " TBN:CCosto " + t.CCOSTO.clip() + " TBN:Horas " +
                  num_engine_preparation(t.HORAS) + " TBN:Valor " +
                  num_engine_preparation(t.VALOR));
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false, FILTRADO);
}

// Chooses the paying bank: the employee's own when REEPLZABCO is S, otherwise the one set for the
// header's payment form. If that form has no row or no bank, the header keeps what it had.
void Ldfnw::FORMA_PAGO() {
    if (up(REEPLZABCO.str()) == "S") {
        LQE.BANCO = EMP.BANCO.str();
        LQE.SUCURSAL = EMP.SUCURSAL.str();
        LQE.CTA_BCO = EMP.CTA_BCO.str();
        return;
    }
    rt::OpenedHere fpf(FPF);
    FPF.clear();
    FPF.FORMAPAGO = LQE.FORMAPAGO.str();
    if (!FPF.get(FPF.FPFLLAVE) || FPF.BANCO_G.blank()) return;
    LQE.BANCO = FPF.BANCO_G.str();
    LQE.SUCURSAL = FPF.SUCURSAL_G.str();
    // The account goes to CTA_BCO_G here, while the employee's account goes to CTA_BCO.
    LQE.CTA_BCO_G = FPF.CTA_BCO_G.str();
}

// Fills blanks only, so a value already on the header wins over the employee's. FORMA_PAGO runs
// first and may set SUCURSAL; if it leaves it blank, the employee's is taken here.
void Ldfnw::ESTRUCTURA() {
    auto fill = [](auto& field, const auto& from) {
        if (field.blank()) field = from.str();
    };
    fill(LQE.DPTO, EMP.DPTO);
    fill(LQE.PRODUCTO, EMP.PRODUCTO);
    fill(LQE.CCOSTO, EMP.CCOSTO);
    fill(LQE.SECCION, EMP.SECCION);
    fill(LQE.AREA, EMP.AREA);
    fill(LQE.NIVEL, EMP.NIVEL);
    fill(LQE.SUCURSAL, EMP.SUCURSAL);
    fill(LQE.UBICACION, EMP.UBICACION);
    fill(LQE.GRUPO, EMP.GRUPO);
    fill(LQE.SUBGRUPO, EMP.SUBGRUPO);
    fill(LQE.PROYECTO, EMP.PROYECTO);
    fill(LQE.CDG_CCF, EMP.CDG_CCF);
    fill(LQE.DIVISION, EMP.DIVISION);
    fill(LQE.SUBDIVISION, EMP.SUBDIVISION);
    fill(LQE.REL_LABORAL, EMP.REL_LABORAL);
    fill(LQE.REL_SINDICAL, EMP.REL_SINDICAL);
    fill(LQE.TP_CONTR, EMP.TP_CONTR);
    fill(LQE.TIPO_NOM, EMP.TIPO_NOM);
    fill(LQE.CLASE_NOM, EMP.CLASE_NOM);
    fill(LQE.CLASE_EMP, EMP.CLASE_EMP);
    fill(LQE.OFICIO, EMP.OFICIO);
}

void Ldfnw::PROCESO() {
    ZelotModule& m = ZELOT::MOD;
    SMLQEFRETIRO = LQE.F_RETIRO;
    GLO.NMBEMP = "Borrar Liquidacion";
    refresh_window();
    // The three deletions need the retirement date before it is moved, and each is followed by a
    // check so that a header given up goes no further.
    delete_automatic_lines();
    if (header_failed) return;
    BORRA_MEFT();
    if (header_failed) return;
    BORRANVNSALUD();
    if (header_failed) return;
    GLO.NMBEMP = "Fin de Borrar Liquidacion";
    refresh_window();
    F_INI = LQE.F_RETIRO;
    if (debugging())
        debug(" -GLO:IND_CONVENIO " + GLO.IND_CONVENIO.clip() + " Liq:LiquidaCont(VSV) " +
              LIQCONT.clip() + " EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) +
              " LQE:F_INGRESO " + trace_date(LQE.F_INGRESO) + " LQE:F_ULP " +
              trace_date(LQE.F_ULP) + " EMP:Ind_P_Liq " + EMP.IND_P_LIQ.str());
    // The hire date of the header and the employee's seniority date agree.
    if (rt::clip(GLO.IND_CONVENIO.str()) != "1") {
        // Without LIQCONT the employee's seniority date rules and is copied to the header. With it
        // the header's own hire date rules, and an empty one changes nothing.
        if (up(LIQCONT.str()) != "S") {
            LQE.F_INGRESO = EMP.F_ANTIGUEDAD;
        } else if (LQE.F_INGRESO && LQE.F_INGRESO != EMP.F_ANTIGUEDAD) {
            EMP.F_ANTIGUEDAD = LQE.F_INGRESO;
            // The mark survives only if F_ULP is not before the hire date: with a hire date of 1
            // February 2023 and an F_ULP of 31 December 2022 it becomes blank.
            EMP.IND_P_LIQ = LQE.F_ULP >= LQE.F_INGRESO ? "1" : "";
        }
    } else {
        EMP.F_ANTIGUEDAD = LQE.F_INGRESO;
        if (LQE.F_ULP < LQE.F_INGRESO) EMP.IND_P_LIQ = "";
    }
    if (debugging())
        debug(" DESPUES Liq:LiquidaCont(VSV) " + trace_date(EMP.F_ANTIGUEDAD) + " " +
              trace_date(LQE.F_INGRESO) + " " + EMP.IND_P_LIQ.str());
    default_week_dates();
    // Kept before the shift, because the header copy taken later holds the moved dates; both are
    // written back near the end.
    LQEF_RET_ANT = LQE.F_RET_ANT;
    F_AUTOLIQUID = LQE.FCH_RETAUTO.date;
    // From here to the matching call after LIQUIDAC no path returns, so the shift is undone
    // whenever it was made.
    if (retirement_day_worked()) move_retirement(1);
    TPDIASANO =
        rt::fit_at_most(LEERVSV("PCE:TPDIASANO", 0, "LOC:TpDiasAno", "Alfanumerica", ""), 12);
    m.LDV.TIEMP_SERV = 0;
    m.LDV.CALCTIEMP_SERV = 0;
    const std::string counting = up(TPDIASANO);
    // NOMINA follows the payroll calendar: real days for J, months of 30 days for the rest.
    // CALCULADO leaves zero for now, as a policy may supply the time, and it is settled after
    // LIQUIDAC. Any other value goes by the severance year.
    if (counting == "NOMINA") {
        LQE.TIEMP_SERV = up(NOM.CALENDARIO.str()) == "J"
                             ? static_cast<double>(LQE.F_RETIRO - EMP.F_ANTIGUEDAD)
                             : static_cast<double>(
                                   commercial_days_between(LQE.F_RETIRO, EMP.F_ANTIGUEDAD, false));
    } else if (counting == "CALCULADO") {
        LQE.TIEMP_SERV = m.LDV.TIEMP_SERV;
    } else {
        LQE.TIEMP_SERV = service_days_by_year();
    }
    if (debugging())
        debug(" LQE:Tiemp_Serv " + num_engine_preparation(LQE.TIEMP_SERV) + " LQE:F_Retiro " +
              trace_date(LQE.F_RETIRO) + " EMP:F_Antiguedad " + trace_date(EMP.F_ANTIGUEDAD) +
              " Nom:Calendario " + NOM.CALENDARIO.str() + " PCE:TPDIASANO " + TPDIASANO +
              " LQE:Tiemp_Dscto " + num_engine_preparation(LQE.TIEMP_DSCTO) + " Ldv:Tiemp_serv " +
              num_engine_preparation(m.LDV.TIEMP_SERV));
    // Taken after the shift, while F_INI was taken before it, so the range covers one day more
    // when the retirement day is worked.
    F_FIN = LQE.F_RETIRO;
    LQE.TIEMP_DSCTO = 0;
    LQE.INT_PAGAR = 0;
    LQE.CES_PAGAR = 0;
    LQE.DIAS_P_C = 0;
    LQE.F_ANTG_C = rt::Date{};
    LQE.F_ULT_P_C = rt::Date{};
    LQE.CES_CON = 0;
    LQE.POR_INT = 0;
    LQE.VLR_CES_PAR = 0;
    // LDV is shared by the module, so figures from the previous header would be stored on this one
    // if they were not zeroed.
    m.LDV.CES_CON = m.LDV.CES_PAGAR = m.LDV.INT_PAGAR = m.LDV.POR_INT = 0;
    m.LDV.VLR_CES_PAR = m.LDV.TIEMP_DSCTO = m.LDV.DIAS_P_C = 0;
    m.DIASPRIMV = 0;
    SALARIO = 0;
    SAL_BAS();
    m.LDV.FCTJOR = O_FACTOR(EMP.JORNADA.str());
    m.FACTORHSL = 1.0;
    if (up(APLIC_FACT.str()) == "S") m.FACTORHSL = GLO.HSLFCT;
    // From pay period to month: 600,000 for 15 days of 8 hours, with 240 hours a month, becomes
    // 1,200,000, and a half-time factor of 0.5 makes it 600,000. GLO.W_SALH_ACT keeps the rate
    // without the factors.
    SALARIO = divided(SALARIO * TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA, "PROCESO") *
              m.LDV.FCTJOR * m.FACTORHSL;
    if (debugging())
        debug(" SALARIO BASICO MENSUAL " + num_engine_preparation(SALARIO) + " glo:w_SalH_Act " +
              num_engine_preparation(GLO.W_SALH_ACT));
    ASIGNATURAS();
    LQE.SAL_BAS_MES = SALARIO;
    WEP.SALMES = SALARIO;
    O_CHGSAL(GLO.F_INICIAL, GLO.F_FINAL);
    if (debugging())
        debug(" GLO:w_F_Cambio " + trace_date(GLO.W_F_CAMBIO) + " glo:w_SalH_Act " +
              num_engine_preparation(GLO.W_SALH_ACT) + " GLO:F_Inicial " +
              trace_date(GLO.F_INICIAL) + " GLO:F_Final " + trace_date(GLO.F_FINAL));
    // Depends on GLO.W_F_CAMBIO, so it reads the value as it stands after O_CHGSAL.
    CTROL_JORN();
    LQE.VLR_CES_PAR = 0;
    // Taken with service time and salary already set. What a policy later writes straight into LQE
    // is lost when the copy is restored, apart from the retirement date.
    SAV_LQERECOD = LQE.snapshot();
    GLO.DSCCPT = " Inicia Liquidacion Tbc:concepto " + TBC.CONCEPTO.str();
    refresh_window();
    // Freed before and after the concepts, so one employee's accumulations do not reach the next.
    GLO.QACU.free();
    if (debugging())
        debug(" ANTES CARGAR ACU loc:CargaAcu " + CARGAACU.str() + " GLO:TipCPR " +
              m.TIPCPR.clip());
    if (up(CARGAACU.str()) == "S")
        O_CARGARACU(GLO.F_INICIAL, GLO.F_INICIAL, EMP.EMPLEADO.str(), "1");
    // Emptied even if nothing is loaded below, because the novelties are read only when TIPCPR is
    // A and the concepts would otherwise see the previous employee's.
    GLO.TAB_N.free();
    GLO.TAB_N.buffer = TabNEntry{};
    GLO.N_NVN = 0;
    if (rt::clip(m.TIPCPR.str()) == "A") CARGAR_NVN();
    LIQUIDAC();
    if (retirement_day_worked()) move_retirement(-1);
    if (debugging())
        debug("----FINAL Defintiva Concepto " + TBC.CONCEPTO.str() + " Empleado " +
              LQE.EMPLEADO.clip() + " lqe:feriro " + trace_date(LQE.F_RETIRO) + " LQE:F_RET_ANT " +
              trace_date(LQE.F_RET_ANT) + " LQE:CNS " + rt::num_text(LQE.CNS));
    // The header again as stored, rebuilt from its copy and the policies' figures.
    const rt::Date R = LQE.F_RETIRO;
    // The concepts may have left another state in the buffer. Reading the row by its key makes it
    // the one that the put below rewrites, and the copy then replaces its contents.
    if (!LQE.get(LQE.LQELLAVE0)) {
        rt::stop(rt::error_text() + " ERROR RELEYENDO " + rt::driver_message());
        give_up_header("no se pudo releer el encabezado: " + rt::driver_message());
        return;
    }
    LQE.restore(SAV_LQERECOD);
    LQE.F_RETIRO = R;
    // Computed whole, it counts every severance row recorded so far.
    if (rt::clip(IN_CONCEPTO.str()).empty()) {
        std::string marks = LQE.PER_RELIQUIDAR.str();
        const std::string mark = kSeveranceAfterComputing;
        const std::size_t at = marks.find(mark);
        if (at != std::string::npos) {
            // The first character is kept because it also closes the mark before it. For a mark of
            // the form |X|, the text |A|X|B| becomes |A|B|, and |X| alone leaves one bar, which is
            // stored as empty.
            marks.erase(at + 1, mark.size() - 1);
            LQE.PER_RELIQUIDAR = marks == "|" ? std::string() : marks;
        }
    }
    LQE.CES_CON = m.LDV.CES_CON;
    LQE.CES_PAGAR = m.LDV.CES_PAGAR;
    LQE.INT_PAGAR = m.LDV.INT_PAGAR;
    LQE.POR_INT = m.LDV.POR_INT;
    LQE.VLR_CES_PAR = m.LDV.VLR_CES_PAR;
    LQE.TIEMP_DSCTO = m.LDV.TIEMP_DSCTO;
    LQE.F_RET_ANT = LQEF_RET_ANT;
    LQE.DIAS_P_C = to_long(m.LDV.DIAS_P_C);
    LQE.FCH_RETAUTO.date = F_AUTOLIQUID;
    if (counting == "CALCULADO") {
        // A nonzero CALCTIEMP_SERV says that a policy worked out the service time, even if the
        // result was 0; without it the days are counted by the severance year.
        LQE.TIEMP_SERV = m.LDV.CALCTIEMP_SERV != 0 ? m.LDV.TIEMP_SERV : service_days_by_year();
    }
    if (debugging())
        debug(" al final FINAL ANTES DEL PUT LQE:Tiemp_Dscto " +
              num_engine_preparation(LQE.TIEMP_DSCTO) + " LDV:Tiemp_Dscto " +
              num_engine_preparation(m.LDV.TIEMP_DSCTO) + " LQE:Dias_P_C " +
              rt::num_text(LQE.DIAS_P_C) + " LDV:Dias_P_C " +
              num_engine_preparation(m.LDV.DIAS_P_C) + " LQE:Tiemp_Serv " +
              num_engine_preparation(LQE.TIEMP_SERV) + " Ldv:Tiemp_serv " +
              num_engine_preparation(m.LDV.TIEMP_SERV));
    // Both run after the restore, which would otherwise wipe out the bank and structure fields
    // they set.
    FORMA_PAGO();
    ESTRUCTURA();
    if (!LQE.put()) {
        rt::stop(rt::error_text() + " ERROR REGRABANDO " + rt::driver_message());
        give_up_header("no se pudo regrabar el encabezado: " + rt::driver_message());
        return;
    }
    GLO.QACU.free();
}

}  // namespace settlement
