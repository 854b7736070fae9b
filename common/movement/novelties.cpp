// The movement writer and the employee's novelties of the period: a concept spread over
// the structures its novelties were reported in, and the two look-ups every row makes in
// the novelties (the pending novelty it comes from, its observation).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/bram.h"
#include "common/movement/writer.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/mlq.h"
#include "data/tables/nvn.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

namespace {

std::string up_movement_novelties(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
std::string num_movement_novelties(double v) {
    return rt::num_text(v);
}
std::string variable_movement_novelties(std::string_view name, std::size_t width) {
    // Cut, trimmed and upper-cased, so the settings compared with "N", "S" or "CNS" may be typed
    // in either case.
    return up_movement_novelties(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), width));
}

// The period of the context, as every look-up in the novelties begins.
std::string period_conditions() {
    // The employee comes from the MLQ buffer here, while novelty_filter takes the one in EMP.
    return "NVN.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
           "NVN.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
           "NVN.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
           "NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
           "NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
           "NVN.EMPLEADO = " + FNSQLFMT(MLQ.EMPLEADO.str());
}

// The structure fields of a novelty that the groups are formed by, in key order.
std::string group_key() {
    // Rows belong to one group when these fields match. PROCESARNVN compares each row only with
    // its neighbours, so a field added here needs the rows sorted by it as well.
    std::string key;
    for (const std::string& part :
         {NVN.CCOSTO.clip(), NVN.AREA.clip(), NVN.DPTO.clip(), NVN.OFICIO.clip(), NVN.GRUPO.clip(),
          NVN.SUBGRUPO.clip(), NVN.UBICACION.clip(), NVN.SECCION.clip(), NVN.SUC_CIA.clip(),
          NVN.PROYECTO.clip(), NVN.TURNO.clip(), NVN.HORARIO.clip(), NVN.N_PRESTAMO.clip(),
          NVN.CUOTA_P.clip(), NVN.NIVEL.clip()}) {
        key += part;
    }
    return rt::fit_at_most(key, 255);
}

// The novelty distribution of one call of the writer.
struct DistrNvn {
    // The writer that receives each group's structure, hours and value and records the row.
    GrabMvto& w;
    TemplateChoice plantilla;
    std::string DISCCOSTO;
    std::string FILTRADO;
    double hrsT = 0;        // divisor of the hour weights
    double vlrT = 0;        // the value shared
    double HRS_LIQ = 0;     // the hours shared by weight
    // This and totHRS_LIQ only run down through LIMITAR, across all groups and all shares of the
    // call, which keeps the sum of the shares within the concept's value.
    double totvLR_LIQ = 0;  // value not yet given to a group
    double totHRS_LIQ = 0;  // hours not yet given to a group
    double W_VALOR = 0, W_horas = 0, W_hrsp = 0;
    // The hours that make up the whole under an "IGUAL" template; each group's weight is its own
    // hours over this.
    double PESOTOTAL = 0;
    // Zero at the end tells run that no novelty was found and that the concept must be recorded
    // undivided.
    long treg = 0;  // groups whose share was computed

    explicit DistrNvn(GrabMvto& writer) : w(writer) {}

    // Brings the novelties of one structure next to each other for the grouping in PROCESARNVN,
    // with the payment date last.
    static constexpr const char* ORDEN =
        " ORDER BY  NVN.TIPO_NOM,NVN.CLASE_NOM,NVN.ANO,NVN.MES,NVN.PERIODO, "
        "NVN.CONCEPTO,NVN.EMPLEADO, NVN.CCOSTO,NVN.AREA,NVN.DPTO,NVN.OFICIO, "
        "NVN.GRUPO,NVN.SUBGRUPO,NVN.UBICACION, NVN.SECCION,NVN.SUC_CIA,NVN.PROYECTO, "
        "NVN.TURNO,NVN.HORARIO,NVN.N_PRESTAMO,NVN.CUOTA_P,NVN.F_P_LIQ";

    std::string concept_condition(std::string_view code) const {
        return std::string(" AND ") + " NVN.CONCEPTO = " + FNSQLFMT(rt::clip(code));
    }

    // Chooses how the concept is shared. The variable at "N" leaves treg at zero, so run records
    // the concept undivided. An "IGUAL" template goes share by share; the other ways make a single
    // pass over the concept's own novelties.
    void distr_nvn() {
        DISCCOSTO = variable_movement_novelties("Liq:DisCCosto", 4);
        if (variable_movement_novelties("LIQ:DistribNVN", 4) == "N") return;
        CARGARFILTRADO();
        if (plantilla.way == "IGUAL") {
            IGUALACPTDIST();
            return;
        }
        // Under "E" the weights are parts of the novelties' total hours, so VERNVNT replaces the
        // concept's hours that run had put in hrsT.
        if (plantilla.way != "DISTRIBUIR" && w.RSPTAVLR == "E") VERNVNT();
        PROCESARNVN(FILTRADO + concept_condition(TBC.CONCEPTO.str()));
    }

    void CARGARFILTRADO() {
        FILTRADO = novelty_filter();
        // Narrows the novelties to the cost centre and the loan number of the row being settled.
        // "S" does so for every concept, and "P" only under the two policies named here.
        if (DISCCOSTO == "S" ||
            (DISCCOSTO == "P" && (up_movement_novelties(TBC.POL_PERIOD.str()) == "LQ002" ||
                                  up_movement_novelties(TBC.POL_PERIOD.str()) == "LQ003"))) {
            FILTRADO += std::string(" AND ") + " NVN.CCOSTO = " + FNSQLFMT(GLO.W_CCOSTO.str()) +
                        " AND " +
                        " NVN.N_PRESTAMO = " + FNSQLFMT(rt::clip(rt::sub(GLO.TBW.str(), 1, 12)));
        } else if (DISCCOSTO == "CNS") {
            FILTRADO += std::string(" AND ") + " NVN.CNSNVN = " + FNSQLFMT(GLO.TAB_N.buffer.CNSNVN);
        }
    }

    // The novelties' hours of the concept: the divisor of the weights under "E".
    void VERNVNT() {
        const std::string statement = "SELECT SUM(NVN.HORAS),SUM(NVN.VALOR) FROM NVN  WHERE " +
                                      FILTRADO + concept_condition(TBC.CONCEPTO.str());
        if (w.debugging()) w.debug(" VERNVNT FILTRADO NVN " + statement);
        // If the sum cannot be read the divisor stays at zero, and CONFORMA then keeps each
        // group's own hours and value instead of weighting them.
        hrsT = 0;
        if (!WDUM.send_sql(statement)) {
            w.ERROR_SQL(statement);
            return;
        }
        while (WDUM.next()) hrsT = rt::to_number(WDUM.C1);
    }

    // Each share of an "IGUAL" template takes the novelties of its own filter; what the
    // earlier shares gave is never given again, so the value is recorded at most once.
    void IGUALACPTDIST() {
        for (const std::string& code : plantilla.share_codes) {
            std::string filter = FILTRADO;
            if (plantilla.kind != "CONCEPTO") {
                filter += concept_condition(TBC.CONCEPTO.str()) +
                          novelty_structure_condition(plantilla.index_word, plantilla.code);
            } else {
                // Here the share's code is itself a concept: the hours reported under it, not
                // those of the concept being recorded, give the weights.
                const std::string statement =
                    "SELECT SUM(NVN.HORAS) FROM NVN  WHERE " + filter + concept_condition(code);
                if (WDUM.send_sql(statement)) {
                    while (WDUM.next()) PESOTOTAL = rt::to_number(WDUM.C1);
                } else {
                    w.ERROR_SQL(statement);
                }
                // Keeps the division in CONFORMA defined when the concept has no hours.
                if (PESOTOTAL <= 0) PESOTOTAL = 1;
                filter += concept_condition(code);
            }
            if (w.debugging()) w.debug(" IGUALACPTDIST FILTRADO NVN " + filter);
            PROCESARNVN(filter);
        }
    }

    // Reads the novelties that match the filter, adds up each run of equal keys and hands every
    // group to CONFORMA. IGUALACPTDIST calls it several times, and treg and the remaining totals
    // carry on from one call to the next.
    void PROCESARNVN(const std::string& filter) {
        const std::string statement = "SELECT * FROM NVN  WHERE " + filter + ORDEN;
        if (w.debugging()) w.debug(" PROCESARNVN FILTRADO NVN " + statement);
        if (!NVN.send_sql(statement)) {
            w.ERROR_SQL(statement);
            return;
        }
        // The rows are taken first: the shares' writes read other tables through the same
        // thread, and a group is only known once the next row's key differs.
        std::vector<rt::RecordSnapshot> rows;
        std::vector<std::string> keys;
        while (NVN.next()) {
            rows.push_back(NVN.snapshot());
            keys.push_back(group_key());
        }
        std::size_t i = 0;
        while (i < rows.size()) {
            const std::size_t first = i;
            W_VALOR = W_horas = W_hrsp = 0;
            // Keys A, A, B with hours 3, 5, 4 make two groups, of 8 and 4 hours.
            for (; i < rows.size() && keys[i] == keys[first]; ++i) {
                NVN.restore(rows[i]);
                W_VALOR += NVN.VALOR;
                W_horas += NVN.HORAS;
                // The same sum as W_horas, kept apart because CONFORMA overwrites W_horas and
                // still needs the reported hours for the weight.
                W_hrsp += NVN.HORAS;
            }
            ++treg;
            // The loop leaves the group's last row in the buffer. CONFORMA reads the structure and
            // the date from NVN, so the first row is put back.
            NVN.restore(rows[first]);
            if (w.debugging())
                w.debug(" Grupo NVN " + keys[first] + " W_VALOR " +
                        num_movement_novelties(W_VALOR) + " W_horas " +
                        num_movement_novelties(W_horas));
            CONFORMA();
        }
        if (w.debugging()) w.debug(" al final totvLR_LIQ " + num_movement_novelties(totvLR_LIQ));
    }

    // The group's value as the concept's rounding code wants it.
    double redondeo(double v) const {
        const std::string code = up_movement_novelties(TBC.REDONDEO.str());
        // "R" leaves the value unrounded, "T" rounds to hundredths and any other code to whole
        // units: 1234.567 becomes 1234.57 under "T" and 1235 under the rest.
        if (code == "R") return v;
        return rt::round_to(v, code == "T" ? 0.01 : 1);
    }

    // Caps the group at what is left and takes it off the remainder. With 1000 to share, two
    // groups of 600 get 600 and 400, and a third gets 0. Hours are capped on their own, so they
    // can run out before the value does.
    void LIMITAR() {
        if (W_VALOR >= totvLR_LIQ) {
            W_VALOR = totvLR_LIQ;
            totvLR_LIQ = 0;
        } else {
            totvLR_LIQ -= W_VALOR;
        }
        if (W_horas >= totHRS_LIQ) {
            W_horas = totHRS_LIQ;
            totHRS_LIQ = 0;
        } else {
            totHRS_LIQ -= W_horas;
        }
    }

    // Gives the writer the group's structure, works out its hours and value, caps them and writes
    // the row. Statement order matters: MUEVE_EMP must run before grav_mlq, and LIMITAR after the
    // value is final.
    void CONFORMA() {
        // The group's structure where the novelty has one; blank items keep the row's.
        auto take = [](auto& item, const auto& field) {
            if (!field.blank() && !(field == item.str())) item = field.clip();
        };
        take(w.CCOSTO, NVN.CCOSTO);
        take(w.AREA, NVN.AREA);
        take(w.DPTO, NVN.DPTO);
        take(w.OFICIO, NVN.OFICIO);
        take(w.GRUPO, NVN.GRUPO);
        take(w.SUBGRUPO, NVN.SUBGRUPO);
        take(w.UBICACION, NVN.UBICACION);
        take(w.SUC_CIA, NVN.SUC_CIA);
        take(w.SECCION, NVN.SECCION);
        take(w.NIVEL, NVN.NIVEL);
        take(w.TURNO, NVN.TURNO);
        take(w.HORARIO, NVN.HORARIO);
        take(w.N_PRESTAMO, NVN.N_PRESTAMO);
        take(w.CUOTA_P, NVN.CUOTA_P);
        take(w.PRODUCTO, NVN.PRODUCTO);
        take(w.PROYECTO, NVN.PROYECTO);
        take(w.DIVISION, NVN.DIVISION);
        take(w.SUBDIVISION, NVN.SUBDIVISION);
        take(w.CLASE_EMP, NVN.CLASE_EMP);
        take(w.REL_LABORAL, NVN.REL_LABORAL);
        take(w.REL_SINDICAL, NVN.REL_SINDICAL);
        w.FECHA = NVN.F_P_LIQ;
        MUEVE_EMP();

        if (plantilla.way != "IGUAL") {
            // Without a divisor the group keeps the hours and value its novelties were reported
            // with.
            if (hrsT > 0) {
                if (W_VALOR == 0) {
                    if (w.RSPTAVLR != "E") {
                        // The value follows the reported hours: 8 of 40 hours on a value of 1000
                        // give 200.
                        W_VALOR = redondeo(W_horas * vlrT / hrsT);
                    } else {
                        // Under "E" the hours are shared as well. With 20 novelty hours in all, a
                        // group of 5 weighs 0.25, so of 40 settled hours and a value of 1000 it
                        // gets 10 hours and 250.
                        const double PESO = W_hrsp / hrsT;
                        W_horas = HRS_LIQ * PESO;
                        W_VALOR = redondeo(vlrT * PESO);
                    }
                }
                // Outside "S", "C" and "E" the value reported in the novelty is ignored and always
                // worked out from the hours.
                if (w.RSPTAVLR != "S" && w.RSPTAVLR != "C" && w.RSPTAVLR != "E") {
                    W_VALOR = redondeo(W_horas * vlrT / hrsT);
                }
            }
        } else {
            if (PESOTOTAL <= 0) PESOTOTAL = 1;
            double PESO = W_hrsp / PESOTOTAL;
            // The hours use the weight before it is raised to 1. A group without hours thus gets 0
            // hours but asks for the whole value, which LIMITAR cuts to what is left.
            W_horas = hrsT * PESO;
            if (PESO <= 0) PESO = 1;
            W_VALOR = redondeo(vlrT * PESO);
        }
        LIMITAR();
        if (w.debugging())
            w.debug(" CONFORMA W_VALOR " + num_movement_novelties(W_VALOR) + " W_horas " +
                    num_movement_novelties(W_horas) + " totvLR_LIQ " +
                    num_movement_novelties(totvLR_LIQ));
        w.HORAS_TOTAL = W_horas;
        w.VALOR_TOTAL = W_VALOR;
        // A group left with no value writes no row, yet treg has already counted it, so run does
        // not record the concept undivided on top of the other shares.
        if (W_VALOR > 0) w.grav_mlq();
    }

    // The employee stands where the novelty was reported while its share is written.
    void MUEVE_EMP() {
        // Unlike the items passed to the writer, blank fields are copied too, so the employee's
        // own value does not show through.
        EMP.CCOSTO = NVN.CCOSTO.str();
        EMP.AREA = NVN.AREA.str();
        EMP.DPTO = NVN.DPTO.str();
        EMP.OFICIO = NVN.OFICIO.str();
        EMP.GRUPO = NVN.GRUPO.str();
        // With TIPOOC 1 the employee's own subgroup stays in place.
        if (GLO.TIPOOC != 1) EMP.SUBGRUPO = NVN.SUBGRUPO.str();
        EMP.UBICACION = NVN.UBICACION.str();
        EMP.SUC_CIA = NVN.SUC_CIA.str();
        EMP.SECCION = NVN.SECCION.str();
        EMP.NIVEL = NVN.NIVEL.str();
        EMP.TURNO = NVN.TURNO.str();
        EMP.HORARIO = NVN.HORARIO.str();
        EMP.PRODUCTO = NVN.PRODUCTO.str();
        EMP.PROYECTO = NVN.PROYECTO.str();
        EMP.DIVISION = NVN.DIVISION.str();
        EMP.SUBDIVISION = NVN.SUBDIVISION.str();
        EMP.CLASE_EMP = NVN.CLASE_EMP.str();
        EMP.REL_LABORAL = NVN.REL_LABORAL.str();
        EMP.REL_SINDICAL = NVN.REL_SINDICAL.str();
    }

    // Starts the divisor, the amounts to share and the remainders from the context's hours and
    // value, and distributes them. Then it covers two cases: no group found, where one undivided
    // row is written, and a remainder under "C", which gets a row of its own.
    void run() {
        hrsT = HRS_LIQ = totHRS_LIQ = GLO.W_HRS_LIQ;
        vlrT = totvLR_LIQ = GLO.W_VLR_LIQ;
        rt::OpenedHere nvn(NVN), wdum(WDUM);
        distr_nvn();
        if (treg == 0) {
            w.CARGAR_ESTRUCTURA();
            w.load_totals();
            w.grav_mlq();
        } else if (w.RSPTAVLR == "C" && totvLR_LIQ > 0) {
            // MUEVE_EMP left the last group's structure in EMP. The remainder belongs to the
            // employee's own structure, so EMP is put back before that structure is loaded.
            w.EMP_COPIA.put_back();
            w.CARGAR_ESTRUCTURA();
            // Only value is left to record: groups that took 700 out of 1000 leave a row of 300
            // with no hours.
            w.HORAS = 0;
            w.VALOR = totvLR_LIQ;
            w.crea_mlq();
        }
    }
};

}  // namespace

// The conditions shared by all the distribution queries. They take novelties with a blank
// OPERACION, so the pending ones that link_pending_novelty looks for, marked "2", stay out.
std::string novelty_filter() {
    std::string f = std::string(" NVN.TIPO_NOM = ") + FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
                    " NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
                    " NVN.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                    " NVN.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                    " NVN.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND  " +
                    " NVN.OPERACION = " + FNSQLFMT(" ") + " AND  " +
                    " NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str());
    // With the agreement indicator at 1, only novelties of the current agreement and of the
    // current EMPZ record count.
    if (rt::to_number(GLO.IND_CONVENIO.str()) == 1) {
        f += std::string(" AND ") + " NVN.CONVENIO = " + FNSQLFMT(GLO.CONVENIO.str()) + " AND " +
             " NVN.CNSEMPZ = " + FNSQLFMT(EMPZ.CNSEMPZ);
    }
    return f;
}

// Turns a template's index word into a condition on the matching NVN column. A word outside the
// table gives an empty text, which leaves the caller's filter as wide as it was.
std::string novelty_structure_condition(std::string_view index_word, std::string_view code) {
    static const struct {
        const char* word;
        const char* condition;
    } items[] = {
        {"CCOSTO", " AND NVN.CCOSTO = "},
        {"DEPTO", " AND NVN.DPTO = "},
        {"AREA", " AND NVN.AREA = "},
        {"GRUPO", " AND NVN.GRUPO = "},
        {"SUBGRUPO", " AND NVN.SUBGRUPO = "},
        {"UBICACION", " AND NVN.UBICACION = "},
        {"SUCURSAL", " AND NVN.SUC_CIA = "},
        {"SECCION", " AND NVN.SECCION = "},
        {"NIVEL", " AND NVN.NIVEL = "},
        {"PRODUCTO", " AND NVN.PRODUCTO = "},
        {"PROYECTO", " AND NVN.PROYECTO = "},
        {"DIVISION", " AND NVN.DIVISION = "},
        {"SUBDIVISION", " AND NVN.SUBDIVISION = "},
        {"CLASEEMPLEADO", " AND NVN.CLASE_EMP = "},
        {"RELACIONLABORAL", " AND NVN.REL_LABORAL = "},
        {"RELACIONSINDICAL", " AND NVN.REL_SINDICAL = "},
    };
    const std::string word = up_movement_novelties(index_word);
    for (const auto& item : items) {
        if (word == item.word) return item.condition + FNSQLFMT(rt::clip(code));
    }
    return {};
}

void distribute_over_novelties(GrabMvto& w, const TemplateChoice& choice) {
    DistrNvn d(w);
    d.plantilla = choice;
    d.run();
}

// For callers that have not chosen a template: the choice is made here with check_template.
void distribute_over_novelties(GrabMvto& w) {
    distribute_over_novelties(w, check_template(w));
}

// Finds the pending novelty behind the row held in MLQ and exchanges numbers with it. MLQ must
// already carry the concept, the employee and the loan number. When there is no match or the read
// fails, the row keeps its numbers.
void link_pending_novelty(GrabMvto& w) {
    if (MLQ.N_PRESTAMO.blank()) return;
    rt::OpenedHere nvn(NVN);
    const std::string statement = "SELECT * FROM NVN WHERE " + period_conditions() + " AND " +
                                  "NVN.CONCEPTO = " + FNSQLFMT(MLQ.CONCEPTO.str()) + " AND " +
                                  "NVN.N_PRESTAMO = " + FNSQLFMT(MLQ.N_PRESTAMO.str()) + " AND " +
                                  "NVN.OPERACION = " + FNSQLFMT("2") + " AND " +
                                  "NVN.ENVIO = " + FNSQLFMT(VSY.ENVIO_PEN.str());
    if (w.debugging()) w.debug(" PENDIENTE FILTRADO NVN " + statement);
    if (!NVN.send_sql(statement)) {
        w.ERROR_SQL(statement);
        return;
    }
    while (NVN.next()) {
        // The row takes the novelty's NUMERONVP as its loan number, cut to 12 characters, and
        // keeps the number it was found by in NUMERONVP. The statement was built beforehand, so
        // changing MLQ here does not affect the search. If several novelties match, the last one
        // read stays.
        MLQ.N_PRESTAMO = rt::first_chars(NVN.NUMERONVP.str(), 12);
        MLQ.NUMERONVP = NVN.N_PRESTAMO.str();
    }
}

// Looks for the text among the period's novelties of the same concept that have one, and matches
// them by amount. The result is empty when no amount agrees or the read fails.
std::string novelty_observation(GrabMvto& w) {
    std::string observation;
    rt::OpenedHere nvn(NVN);
    const std::string statement = "SELECT * FROM NVN WHERE " + period_conditions() + " AND " +
                                  "NVN.CONCEPTO =  " + FNSQLFMT(MLQ.CONCEPTO.str()) + " AND " +
                                  "NVN.CPTCONVENIO > " + FNSQLFMT(" ");
    if (w.debugging()) w.debug(" OBSERVACION FILTRADO NVN " + statement);
    if (!NVN.send_sql(statement)) {
        w.ERROR_SQL(statement);
        return observation;
    }
    while (NVN.next()) {
        // Nothing but the amount ties a novelty to the row at this point. When two novelties share
        // it, the text of the last one read is used.
        if (rt::same_decimal(NVN.VALOR, MLQ.VALOR)) {
            observation = rt::first_chars(NVN.CPTCONVENIO.str(), 30);
        }
    }
    return observation;
}

}  // namespace movement
