// The employee's novelties of the period into GLO.TAB_N: the hours an earlier run changed
// given back first, then every novelty row passed through the batch, date, seniority and
// settlement rules and the hour reduction before it is admitted; and the arithmetic
// averages of the concepts between the two cycles of an average run.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/cvr.h"
#include "data/tables/emp.h"
#include "data/tables/nvn.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "payroll/unpaid_records.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up_run_novelties(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// " NVN.TIPO_NOM = '01'  AND NVN.CLASE_NOM = ... AND NVN.EMPLEADO = 'E001'"
std::string employee_period_condition(std::string_view employee) {
    return "NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + "  AND " +
           "NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + "  AND " +
           "NVN.ANO = " + FNSQLFMT(GLO.ANO) + "  AND " + "NVN.MES = " + FNSQLFMT(GLO.MES) +
           "  AND " + "NVN.PERIODO = " + FNSQLFMT(GLO.PRD) + "  AND " +
           "NVN.EMPLEADO = " + FNSQLFMT(employee);
}

std::string employee_period_condition() {
    return employee_period_condition(EMP.EMPLEADO.str());
}

}  // namespace

std::string period_novelties_statement(std::string_view employee) {
    // Novelties of one concept and cost centre in the order they were entered: the
    // engines leave ties in any order (PostgreSQL's sort differs from SQLite's scan), and
    // the queue keeps the order rows are added in.
    return "SELECT * FROM NVN  WHERE " + employee_period_condition(employee) + "  AND " +
           "NVN.OPERACION <> " + FNSQLFMT("5") + " ORDER BY NVN.CONCEPTO,NVN.CCOSTO,NVN.CNSNVN";
}

// The run changes a novelty's hours in the table only through here: the hours the novelty
// came with are kept in HORAS_ORIG the first time, so the next run can give them back
// whatever the quantity says. A refused write would leave the table telling another story
// than the run computed: the run ends, failed.
void Run::write_back_novelty_hours(double hours) {
    if (NVN.HORAS_CAMB == 0) {
        NVN.HORAS_ORIG = NVN.HORAS;
        NVN.HORAS_CAMB = 1;
    }
    NVN.HORAS = hours;
    if (!NVN.put()) {
        end_with_failure("LIQUIDACION NO TERMINADA: no se pudo actualizar la novedad " +
                         rt::num_text(static_cast<long long>(NVN.CNSNVN)) + " del empleado " +
                         EMP.EMPLEADO.clip() + " en NVN " + rt::error_text() + " " +
                         rt::driver_message());
    }
}

void Run::INICIALIZANVN() {
    // Every row a run changed gets its hours back, whatever the switch says now: a run
    // under "Liq:AfectaNVN" "N" after one under "S" must not find the hours still at 0.
    FILTRADOOTRO = "UPDATE NVN SET HORAS = HORAS_ORIG, HORAS_ORIG = " + FNSQLFMT(0) +
                   ", HORAS_CAMB = " + FNSQLFMT(0) + " WHERE " + employee_period_condition() +
                   "  AND " + "NVN.HORAS_CAMB = " + FNSQLFMT(1) + "  AND " + "NVN.OPERACION <> " +
                   FNSQLFMT("5");
    if (debugging()) debug(" INICIALIZANVN FILTRADO UPDATE NVN " + FILTRADOOTRO);
    bool ok = NVN.send_sql(FILTRADOOTRO);
    if (!ok) {
        end_with_failure(
            "LIQUIDACION NO TERMINADA: no se pudieron restituir las horas de las novedades "
            "del empleado " +
            EMP.EMPLEADO.clip() + " " + rt::error_text() + " " + rt::driver_message());
    }
}

void Run::CARGA_NOV() {
    QHCPREL.free();
    const std::string rows_statement = period_novelties_statement(EMP.EMPLEADO.str());
    // The rows are taken first: admitting one may write it back.
    std::vector<rt::RecordSnapshot> rows;
    // The hours an earlier run changed are given back before the rows are admitted. Only a
    // row that shows such a change needs the write (and the database's write lock with it):
    // the rows are read, given back when one shows it, and read again.
    for (int pass = 0; pass < 2; ++pass) {
        FILTRADOOTRO = rows_statement;
        if (debugging()) debug(" FILTRADO NVN " + FILTRADOOTRO);
        if (debugging()) debug(" LOC:ENVIOLQE " + ENVIOLQE);
        if (debugging()) debug(" LOC:ENVIOPRO " + ENVIOPRO);
        if (debugging()) debug(" Nvn:CtrlEnvioLQE " + NVN_CTRLENVIOLQE);
        bool ok = NVN.send_sql(FILTRADOOTRO);
        if (ERROR_SQL(ok)) return;
        rows.clear();
        bool changed = false;
        while (NVN.next()) {
            rows.push_back(NVN.snapshot());
            if (NVN.HORAS_CAMB == 1) changed = true;
        }
        if (rt::error_code() != 0 && rt::error_code() != rt::kNoRecordAvailable) {
            ERROR_SQL(false);
            return;
        }
        if (!changed || pass == 1) break;
        INICIALIZANVN();
    }
    const std::string vacation_batch = up_run_novelties(VSY.ENVIO_VACAC.str());
    const std::string settlement_batch = up_run_novelties(VSY.ENVIO_VIN.str());
    const bool afecta = up_run_novelties(AFECTANVN) == "S";
    const bool solo_lqd = up_run_novelties(SOLOLQD) == "S";
    for (const rt::RecordSnapshot& row : rows) {
        NVN.restore(row);
        if (debugging())
            debug(" NVN:EMPLEADO " + NVN.EMPLEADO.clip() + " NVN:CONCEPTO " + NVN.CONCEPTO.clip() +
                  " NVN:F_P_Liq " + trace_date(NVN.F_P_LIQ) + " NVN:ENVIO " + NVN.ENVIO.clip());
        const std::string envio = up_run_novelties(NVN.ENVIO.str());
        // A batch code the year does not name matches no novelty: a blank code would take
        // every novelty sent without a batch for the vacation module's or the settlement's.
        const bool of_settlement = !settlement_batch.empty() && envio == settlement_batch;
        // 3.1 The vacation module's batch, unless the concept takes it.
        if (!vacation_batch.empty() && envio == vacation_batch &&
            up_run_novelties(VARCPTGEN(NVN.CONCEPTO.str(), "No", "No", "Savo:CptoPrimVac")) !=
                "S") {
            continue;
        }
        // 3.2 Batches the run never loads.
        if ((!up_run_novelties(ENVIOLQE).empty() && envio == up_run_novelties(ENVIOLQE)) ||
            (!up_run_novelties(ENVIOPRO).empty() && envio == up_run_novelties(ENVIOPRO))) {
            continue;
        }
        // 3.3 Date control.
        PASAR = 0;
        CONTROLFECHA();
        if (PASAR != 1) continue;
        // 3.4 Seniority.
        if (up_run_novelties(CTLANTG) == "S" && NVN.F_P_LIQ < EMP.F_ANTIGUEDAD) continue;
        // Time dated outside his contract (after his last day, before his hire) is not paid;
        // an amount reported for the period without hours is the period's (its concept
        // prorates it to his days).
        if (NVN.HORAS > 0 || NVN.FECHA_INICIO.date) {
            const rt::Date first = NVN.FECHA_INICIO.date ? NVN.FECHA_INICIO.date : NVN.F_NOVEDAD;
            const rt::Date last = NVN.FECHA_FINAL.date ? NVN.FECHA_FINAL.date : first;
            if (const std::string why = outside_contract(first, last); !why.empty()) {
                RUVAK::report_unpaid_record("la novedad del concepto " + NVN.CONCEPTO.clip() +
                                                " del " + rt::format_date(first, "@D6"),
                                            why);
                continue;
            }
        }
        // 3.5 A retired employee under settlement control.
        if (Ret == 1 && up_run_novelties(NVN.REMISION.str()) != up_run_novelties(WEXA_REMISION) &&
            solo_lqd) {
            if (!of_settlement) {
                if (afecta) write_back_novelty_hours(0);
                continue;
            }
            LIQUIDADO = 0;
            VALIDALQD();
            if (LIQUIDADO != 1) continue;
        }
        // 3.6 Retired in the period.
        if (Ret == 2 && !cut_at_retirement) {
            const std::string c = up_run_novelties(CTROLRET);
            if (c != "S" && c != "H" && c != "X") continue;
        }
        if ((Ret == 1 || Ret == 2) && up_run_novelties(NVN_CTRLENVIOLQE) == "S" && !of_settlement)
            continue;
        if (up_run_novelties(GLO.TIPNMN.str()) == "D" && solo_lqd && !of_settlement) {
            if (debugging())
                debug(" EMPLEADO " + EMP.EMPLEADO.clip() +
                      " Novedad cicliada por que no es de definitva");
            continue;
        }
        // 3.9 Hour reduction.
        RESTAR_();
        const std::string suerte =
            rt::clip(VARCPTGEN(NVN.CONCEPTO.str(), "No", "No", "LIQ:SUERTE"));
        if (debugging()) debug(" Despues de restar#  LIQ:SUERTE " + suerte);
        // Admission.
        ++GLO.N_NVN;
        TabNEntry& t = GLO.TAB_N.buffer;
        t = TabNEntry{};
        fill_tabn_from_nvn(t);
        // A novelty sent without a cost centre is of the employee's.
        if (t.CCOSTO.blank()) t.CCOSTO = EMP.CCOSTO.str();
        if (suerte == "S") t.N_PRESTAMO = NVN.SUERTE.str();
        t.ALTORIESGOPENSION = EMP.ALTORIESGOPENSION;
        GLO.TAB_N.add_sorted(tabn_concept_less);
        if (debugging())
            debug(" GRABAR NOVEDAD EN GLO:Tab_N TBN:Concepto " + t.CONCEPTO.clip() +
                  " TBN:CCosto " + t.CCOSTO.clip() + " TBN:Horas " + rt::num_text(t.HORAS) +
                  " TBN:Valor " + rt::num_text(t.VALOR) + " TBN:F_P_Liq " + trace_date(t.F_P_LIQ) +
                  " TBN:F_Novedad " + trace_date(t.F_NOVEDAD) + " TBN:TURNO " + t.TURNO.clip() +
                  " TBN:CONVENIO " + t.CONVENIO.clip() + " NVN:CONVENIO " + NVN.CONVENIO.clip());
    }
}

void Run::SUMARMLQ() {
    const std::string blank = FNSQLFMT(" ");
    FILTRADOOTRO =
        " SELECT SUM(MLQ.VALOR),COUNT(MLQ.EMPLEADO) FROM MLQ  WHERE  MLQ.TIPO_NOM = " +
        FNSQLFMT(GLO.TIPO_NOM) + " AND " + " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
        " MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " MLQ.MES = " + FNSQLFMT(GLO.MES) + " AND " +
        " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
        " MLQ.CONCEPTO = " + FNSQLFMT(CVR.CONCEPTO) + " AND " + " MLQ.COMPANIA  = " + blank +
        " AND " + " MLQ.CNSFINANCIERO = " + blank + " AND " + " MLQ.DESTINOFINANCIERO = " + blank +
        " AND " + " MLQ.DOCUMENTO = " + blank + " AND " + " MLQ.ANOCTBLE = " + blank + " AND " +
        " MLQ.MESCTBLE = " + blank + " AND " + " MLQ.FECHACTABLE IS NULL" + " AND " +
        " MLQ.ESTADO = " + blank;
    rt::OpenedHere wdum(WDUM);
    bool ok = WDUM.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok) || !WDUM.next()) return;
    const double sum = rt::to_number(WDUM.C1.clip());
    const auto lines = static_cast<double>(rt::to_whole(rt::to_number(WDUM.C2.clip())));
    if (lines > 0) {
        QpromaEntry& e = RUVAK::MOD.QPROMA.buffer;
        e = QpromaEntry{};
        e.CONCEPTO = up_run_novelties(CVR.CONCEPTO.str());
        e.PROMARIT = sum / lines;
        RUVAK::MOD.QPROMA.add_sorted([](const QpromaEntry& a, const QpromaEntry& b) {
            return a.CONCEPTO.clip() < b.CONCEPTO.clip();
        });
    }
}

}  // namespace payroll_run
