// Three more duties of the movement writer: the outstanding balance each row carries, the
// split of an hour-lecture salary over the subjects of its load, and the devolution of
// days paid in advance before a vacation.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/average.h"
#include "common/bram.h"
#include "common/movement/switches.h"
#include "common/movement/writer.h"
#include "common/params_kept.h"
#include "common/salary.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/axe.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/empm.h"
#include "data/tables/hsl.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

namespace {

std::string up(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
std::string num(double v) {
    return rt::num_text(v);
}

// The rows of a balance statement sent through `table`; false (traced) when it failed.
bool send(GrabMvto& w, rt::Table& table, const std::string& statement) {
    if (table.send_sql(statement)) return true;
    w.ERROR_SQL(statement);
    return false;
}

// What the concept's master row says of its balance: whether the concept exists, and the kind
// its loan and saving marks give when no concept variable names one. No run writes CPT, so
// each concept's answer is kept for the length of a run that keeps its reads, on the same
// opening of the same connection: every line of the concept asks it again.
struct ConceptBalance {
    std::string code;      // as asked
    std::string row_code;  // as the master row holds it
    bool found = false;
    std::string kind;  // "P", "H" or blank
};
struct KeptConceptBalances {
    unsigned generation = 0;
    const rt::Connection* connection = nullptr;
    std::weak_ptr<int> opening;
    std::vector<ConceptBalance> concepts;
    std::size_t last = 0;  // the concept asked last: a concept's lines come together
};

ConceptBalance read_concept_balance(std::string_view concept_code) {
    ConceptBalance b;
    b.code.assign(concept_code);
    rt::OpenedHere cpt(CPT);
    CptTable& t = CPT;
    t.clear();
    t.CONCEPTO = concept_code;
    if (!t.get(t.CPTLLAVE)) return b;
    b.found = true;
    b.row_code = t.CONCEPTO.str();
    if (up(t.MOD_PREST.str()) == "S") b.kind = "P";
    if (up(t.MOD_AHORRO.str()) == "S") b.kind = "H";
    return b;
}

// The concept's answer: kept while the run keeps its reads, read every time otherwise.
const ConceptBalance& concept_balance(std::string_view concept_code) {
    thread_local KeptConceptBalances kept;
    thread_local ConceptBalance unkept;
    const unsigned generation = params::kept_reads_generation();
    if (generation == 0) {
        unkept = read_concept_balance(concept_code);
        return unkept;
    }
    const rt::Connection& c = rt::thread_connection();
    if (kept.generation != generation || kept.connection != &c || kept.opening.expired()) {
        kept.concepts.clear();
        kept.last = 0;
        kept.generation = generation;
        kept.connection = &c;
        kept.opening = c.alive();
    }
    if (kept.last < kept.concepts.size() && kept.concepts[kept.last].code == concept_code)
        return kept.concepts[kept.last];
    for (std::size_t i = 0; i < kept.concepts.size(); ++i) {
        if (kept.concepts[i].code == concept_code) {
            kept.last = i;
            return kept.concepts[i];
        }
    }
    ConceptBalance b = read_concept_balance(concept_code);
    // A failed read (not a missing row) is not kept: the next line asks again.
    if (!b.found && rt::error_code() != rt::kRecordNotFound) {
        unkept = std::move(b);
        return unkept;
    }
    kept.concepts.push_back(std::move(b));
    kept.last = kept.concepts.size() - 1;
    return kept.concepts.back();
}

}  // namespace

double line_balance(GrabMvto& w) {
    double balance = 0;
    const std::string concept_code = TBC.CONCEPTO.clip();
    const ConceptBalance& known = concept_balance(concept_code);
    if (!known.found) return 0;
    std::string kind = line_switch(known.row_code, LineSwitch::Saldo);
    if (kind.empty()) kind = known.kind;
    if (w.debugging()) w.debug(" SALDOS tbc:concepto " + TBC.CONCEPTO.str() + " tch:Saldo " + kind);
    // The texts of the statements only for a kind that sends one.
    const bool sends = kind == "P" || kind == "H" || kind == "A" || kind == "X";
    const std::string concept_sql = sends ? FNSQLFMT(known.row_code) : std::string();
    const std::string employee = sends ? FNSQLFMT(EMP.EMPLEADO.str()) : std::string();
    const std::string number = sends ? FNSQLFMT(MLQ.N_PRESTAMO.str()) : std::string();
    // The master tables' columns only, so that they land by name whatever the order of
    // the columns in the database.
    if (kind == "P") {
        rt::OpenedHere msp(MSP);
        const std::string statement =
            " SELECT MSP.* FROM MSP,CMP  WHERE  MSP.CLASE_PRE = CMP.CLASE_PRE  AND  CMP.CPTO_K = " +
            concept_sql + " AND " + " MSP.EMPLEADO   = " + employee + " AND " +
            " MSP.N_PRESTAMO = " + number + " ORDER BY MSP.CLASE_PRE";
        if (w.debugging()) w.debug(" UbicarSldPrs " + statement);
        if (send(w, MSP, statement)) {
            while (MSP.next()) {
                if (MSP.F_APROBADO > rt::Date{}) balance += MSP.MONTO_T - MSP.ACUM_PAG;
            }
        }
    } else if (kind == "H") {
        rt::OpenedHere ahe(AHE);
        const std::string statement = "SELECT * FROM AHE  WHERE  AHE.EMPLEADO = " + employee +
                                      " AND " + " AHE.N_AHORRO = " + number + " AND " +
                                      " AHE.CPTO = " + concept_sql + " ORDER BY AHE.N_AHORRO";
        if (send(w, AHE, statement)) {
            while (AHE.next()) balance += AHE.ACUMULADO;
        }
    } else if (kind == "A" || kind == "X") {
        rt::OpenedHere axe(AXE);
        const std::string statement =
            "SELECT AXE.* FROM AXE,AXT  WHERE  AXE.AUXILIO  = AXT.AUXILIO  AND  AXT.CONCEPTO = " +
            concept_sql + " AND " + " AXE.EMPLEADO = " + employee + " AND " +
            " AXE.N_AUXILIO  = " + number + " ORDER BY AXE.F_INI,AXE.AUXILIO";
        if (send(w, AXE, statement)) {
            while (AXE.next()) {
                if (AXE.F_INI <= GLO.F_FINAL) balance += AXE.MONTO - AXE.ACUMULADO;
            }
        }
    }
    if (w.debugging())
        w.debug(" MLQ:N_Prestamo " + MLQ.N_PRESTAMO.str() + " saldo " + num(balance));
    return balance;
}

void distribute_over_teaching_loads(GrabMvto& w) {
    long rows = 0;
    double horas = GLO.W_HRS_LIQ;
    const double valor = GLO.W_VLR_LIQ;
    w.HORAS = horas;
    w.VALOR = valor;
    O_CNSHSL();
    if (up(HSL.TPSALARIO.str()) == "H") {
        double horas_resto = horas;
        double valor_resto = valor;
        rt::OpenedHere empm(EMPM), wdum(WDUM);
        const std::string where = " WHERE  EMPM.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                                  " AND " + " EMPM.CNSEMPH = " + FNSQLFMT(HSL.CNSEMD.str());
        const std::string sums =
            "Select SUM(EMPM.VALOR),COUNT(1),SUM(EMPM.VALOR * EMPM.FACTOR) FROM EMPM " + where;
        double total = 0, FACTINI = 0;
        long count = 0;
        if (send(w, WDUM, sums)) {
            while (WDUM.next()) {
                total = rt::to_number(WDUM.C1);
                count = static_cast<long>(rt::to_long(WDUM.C2));
                FACTINI = rt::to_number(WDUM.C3);
            }
        }
        if (total > 0) {
            const double days = TNM.HRS_DIA * TNM.DIAS_P;
            if (days != 0) {
                FACTINI /= days;
            } else {
                trace_line(" O_GRABMVTO division por cero TNM:HRS_DIA * TNM:DIAS_P Empleado " +
                           EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
                FACTINI = 0;
            }
            if (w.debugging()) w.debug(" LOC:FACTINI " + num(FACTINI));
            if (w.FACTHRSCAT == "S") {
                // A load whose factors sum to nothing, or a salary without a benefit
                // factor, leaves the hours as they are rather than dividing by zero.
                const double CARGAINI = FACTINI != 0 ? GLO.HSLFCT / FACTINI : 0;
                if (CARGAINI != 0) {
                    horas /= CARGAINI;
                    horas_resto /= CARGAINI;
                } else {
                    trace_line(" O_GRABMVTO division por cero LOC:CARGAINI Empleado " +
                               EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
                }
                if (w.debugging()) w.debug(" NUEVAS mlqHRS_LIQ " + num(horas));
            }
            if (send(w, EMPM, "Select * FROM EMPM " + where)) {
                long index = 0;
                while (EMPM.next()) {
                    ++rows;
                    ++index;
                    if (index == count) {
                        w.HORAS = horas_resto;
                        w.VALOR = valor_resto;
                    } else {
                        w.HORAS = horas * EMPM.VALOR / total;
                        w.VALOR = valor * EMPM.VALOR / total;
                        w.REDONDEAR_FILA();
                    }
                    w.CCOSTO = EMPM.CCOSTO.str();
                    w.DPTO = EMPM.DPTO.str();
                    w.AREA = EMPM.AREA.str();
                    w.GRUPO = EMPM.GRUPO.str();
                    w.SUBGRUPO = EMPM.SUBGRUPO.str();
                    w.UBICACION = EMPM.UBICACION.str();
                    w.SUC_CIA = EMPM.SUC_CIA.str();
                    w.SECCION = EMPM.SECCION.str();
                    w.NIVEL = EMPM.NIVEL.str();
                    w.DIVISION = EMPM.DIVISION.str();
                    w.SUBDIVISION = EMPM.SUBDIVISION.str();
                    w.PRODUCTO = EMPM.PRODUCTO.str();
                    w.PROYECTO = EMPM.PROYECTO.str();
                    w.CLASE_EMP = EMPM.CLASE_EMP.str();
                    w.REL_LABORAL = EMPM.REL_LABORAL.str();
                    w.REL_SINDICAL = EMPM.REL_SINDICAL.str();
                    w.crea_mlq();
                    valor_resto -= w.VALOR;
                    horas_resto -= w.HORAS;
                }
            }
        }
    }
    if (rows == 0) {
        w.HORAS = GLO.W_HRS_LIQ;
        w.VALOR = valor;
        w.crea_mlq();
    }
}

void record_devolution(GrabMvto& w) {
    const std::string concept_code = TBC.CONCEPTO.str();
    if (line_switch(concept_code, LineSwitch::MnjDevolucion) != "S") return;
    // The vacation state and the average read below may read or fetch the employee.
    w.EMP_COPIA.widen();
    std::string dia_pago = rt::clip(VARCPTGEN(concept_code, "No", "No", "DiaPagoNm"));
    if (dia_pago.empty()) dia_pago = "15";
    const std::string grouping = rt::clip(VARCPTGEN(concept_code, "No", "No", "AgrDevolucion"));
    const std::string devolution = rt::clip(VARCPTGEN(concept_code, "No", "No", "CptDevolucion"));
    if (w.debugging())
        w.debug("Inicia Busqueda de Devoluciones Para el empleado " + EMP.EMPLEADO.clip() +
                " DiaPagoNm " + dia_pago + " AgrDevolucion " + grouping + " CptDevolucion " +
                devolution + " Dia salida " + rt::num_text(rt::day_of(GLO.F_SAL_R)) +
                " GLO:W_VAC " + num(GLO.W_VAC));
    if (GLO.W_VAC != 0) {
        VacationQueues lent;  // only the entries are read
        GloqvacQueue& ranges = lent.queue();
        O_VACACI(ranges);
        bool leave = false;
        if (GLO.W_VAC == 9) {
            for (const GloqvacEntry& e : ranges.entries()) leave = leave || e.W_VAC == 2;
            GLO.W_VAC = 9;
        } else {
            leave = GLO.W_VAC == 2;
        }
        if (leave) return;
    }
    if (rt::day_of(GLO.F_SAL_R) < rt::to_long(rt::first_chars(dia_pago, 2))) return;
    if (devolution.empty() || grouping.empty()) return;
    const rt::Date to = GLO.F_SAL_R;
    const rt::Date from = rt::make_date(rt::month_of(to), 1, rt::year_of(to));
    const double value = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                  EMP.CLASE_NOM.str(), from, to, 0);
    if (value <= 0) return;
    w.HORAS = 0;
    w.VALOR = value;
    w.REDONDEAR_FILA();
    TBC.CONCEPTO = devolution;
    rt::OpenedHere cpt(CPT);
    CPT.clear();
    CPT.CONCEPTO = devolution;
    if (!CPT.get(CPT.CPTLLAVE)) return;
    TBC.TIPO = CPT.TIPO.str();
    w.crea_mlq();
}

}  // namespace movement
