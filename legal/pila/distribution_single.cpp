// The PILA posting's split of an entry over the distribution template that applies to the
// employee and concept: the switch, the template chosen by the selection mode, its lines
// loaded and completed to 100 % (or the shares taken from the hours of the payroll lines),
// each share's value and base with the last positive share taking the remainder, and the
// share's structure; the undistributed posting when no usable template applies. Both
// flavours: the parafiscal entries and the self-assessment entries.
#include <set>
#include <string>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using pila::up;

namespace {
// The concept whose template is looked for: the contribution type's code for a parafiscal
// entry, the entry's concept otherwise.
std::string entry_concept(bool parafiscal, const std::string& concept_code) {
    // Read from the PPR buffer at the moment of the call, so a parafiscal entry needs its
    // contribution type loaded there; concept_code is then ignored.
    return parafiscal ? PPR.CODIGO.clip() : concept_code;
}
}  // namespace

// Posts one self-assessment entry, in shares if a template can be used and whole otherwise. CONTAB
// is the answer from share_out: 1 means the shares are already written, and posting again would
// double the entry.
void WicContMua::DISTRIB_AMA() {
    // share_out divides VLR_LIQ, not VlrCta, which it overwrites with each share.
    VLR_LIQ = TOSK::MOD.VlrCta;
    FUENTE = "EMP";
    Distribuir_AMA();
    if (CONTAB != 1) {
        FUENTE = up(opt("Demla:WicContMUA_Fte")) == "S" ? "EMP" : "MUA";
        // No template code or record may remain when the whole entry looks for its account.
        qdnox.CODIGODIST.clear();
        DNOM.clear();
        TOSK::MOD.VlrCta = VLR_LIQ;
        BUSCA_CCU_AMA();
    }
    // The entries that follow choose their own template, or none.
    CnsDNOM.clear();
    qdnox = QdnoxEntry{};
}

// Only the split: the caller sets VLR_LIQ and BASEMCN before, and reads CONTAB afterwards to learn
// whether shares were posted. There is no undistributed posting here.
void WicContMua::DISTRIBUIR_QPAR() {
    share_out(true);
}

void WicContMua::Distribuir_AMA() {
    share_out(false);
}

void WicContMua::VERIFICA_DNOM_QPAR() {
    verify_template(true);
}

void WicContMua::VERIFICA_DNOM_AMA() {
    verify_template(false);
}

void WicContMua::CARGADNOM_QPAR() {
    select_template(true);
}

void WicContMua::CARGADNOM() {
    select_template(false);
}

void WicContMua::CARGA_QDNOX_qpar() {
    load_template_lines(true);
}

void WicContMua::CARGA_QDNOX() {
    load_template_lines(false);
}

void WicContMua::CARGAR_EST_qpar() {
    lay_share(true);
}

void WicContMua::CARGAR_EST_AMA() {
    lay_share(false);
}

// Decides whether a template is to be looked for and, if so, looks for it. The general setting
// comes first and the concept's own is asked only when the general one is blank or "N". sige holds
// the decision, CNSDNOM_O the setting's value.
void WicContMua::verify_template(bool parafiscal) {
    sige = 0;
    dnom_concept = entry_concept(parafiscal, CONCEPTO);
    CnsDNOM = rt::clip(LEERVSV("Liq:CnsDNOMAMA", 0, "Aplicar Distribucion a Todos los conceptos",
                               "Alfanumerica", ""));
    const std::string all = up(CnsDNOM);
    // A general value other than blank, "N", "S" or "D" leaves sige at 0 without asking the
    // concept.
    if (all.empty() || all == "N") {
        CnsDNOM =
            rt::clip(VARCPTGEN(entry_concept(parafiscal, CONCEPTO), "No", "No", "Liq:CnsDNOMAMA"));
        if (up(CnsDNOM) == "S") sige = 1;
    } else if (all == "S" || all == "D") {
        sige = 1;
    }
    // Kept apart because CnsDNOM is about to be reused for the template's code, while share_out
    // still has to see whether the setting was "D".
    CNSDNOM_O = CnsDNOM;
    CnsDNOM.clear();
    dbg(" VERIFICA_DNOM empleado " + EMP.EMPLEADO.clip() + " concepto " +
        entry_concept(parafiscal, CONCEPTO) + " valor " + CNSDNOM_O + " sige# " +
        std::to_string(sige));
    if (sige == 1) {
        // Only a mark that lets select_template past its first check; that method clears it at
        // once and later puts the template's code there.
        CnsDNOM = "S";
        select_template(parafiscal);
    }
}

// Finds the template by the selection mode and loads its lines into QDNOX. An empty CnsDNOM
// afterwards means that no template applies, which share_out takes as its sign to stop.
void WicContMua::select_template(bool parafiscal) {
    const std::string mode = up(opt("Ferto:DistriZDV"));
    QDNOX.clear();
    qdnox = QdnoxEntry{};
    DNOM.clear();
    if (rt::clip(CnsDNOM).empty()) return;
    // Cleared before the search, so that the early return after a failed query also reads as no
    // template.
    CnsDNOM.clear();
    const std::string employee = EMP.EMPLEADO.clip();
    const std::string concept_code = up(entry_concept(parafiscal, CONCEPTO));
    const bool branches = mode == "SUCURSAL";
    std::string sql;
    if (branches) {
        sql = "SELECT * FROM DNOM  WHERE DNOM.TIPO = " + FNSQLFMT("Empleado") +
              " AND DNOM.INDICETRC = " + FNSQLFMT(rt::clip(opt("Ferto:DistriZDV"))) +
              " AND DNOM.CODIGO = " + FNSQLFMT(employee) +
              (parafiscal ? " ORDER BY DNOM.FCH_VINI" : " ORDER BY DNOM.CNSDNOM");
    } else if (mode == "MULTIPLEESTEMPMES") {
        // A template with blank year, month and period fits every month; otherwise its joined year
        // and month must equal those of the posting. This query does not filter by employee: the
        // lines are what differ from one employee to another.
        const std::string plus = " " + data::concat_operator() + " ";
        const std::string all = "DNOM.ANO" + plus + "DNOM.MES" + plus + "DNOM.PERIODO";
        const std::string month = "DNOM.ANO" + plus + "DNOM.MES";
        // A joined text of blank fields is empty: compared with the empty literal.
        sql = "SELECT * FROM DNOM  WHERE DNOM.TIPO IN (" + FNSQLFMT("MultipleEstEmp") + ") AND (" +
              all + " = '' OR " + all + " IS NULL OR (" + month + " > '' AND " + month + "  = " +
              FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip()) + ")) ORDER BY DNOM.CNSDNOM";
    } else if (mode == "MULTIPLEESTEMP" && !parafiscal) {
        // This mode serves the self-assessment entries only. A parafiscal entry in the same mode
        // falls to the last query, which takes the employee's templates of whatever type.
        sql = "SELECT * FROM DNOM  WHERE DNOM.TIPO = " + FNSQLFMT("MultipleEstEmp") +
              " AND DNOM.CODIGO = " + FNSQLFMT(employee) + " ORDER BY DNOM.CNSDNOM";
    } else {
        sql =
            "SELECT * FROM DNOM  WHERE CODIGO = " + FNSQLFMT(employee) + " ORDER BY DNOM.CNSDNOM ";
    }
    dbg(" CARGADNOM " + sql);
    std::vector<rt::RecordSnapshot> taken;
    {
        rt::OpenedHere d(DNOM);
        DNOM.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        long rows = 0;
        while (DNOM.next()) {
            if (branches && parafiscal) {
                // Only the branch templates valid at some time in the month's time periods.
                if (!DNOM.FCH_VINI.date) continue;
                // A template without an end date is passed over, like one that ended before the
                // period began.
                if (!DNOM.FCH_VFIN.date || DNOM.FCH_VFIN.date < tiempo_ini) continue;
                // The rows come in order of start date, so the first that starts after the period
                // ends the search.
                if (DNOM.FCH_VINI.date > tiempo_fin) break;
            }
            const std::string kind = up(DNOM.TIPO.str());
            // A concept template must carry this entry's concept and an employee template this
            // employee's code; other types pass both checks.
            if (kind == "CONCEPTO" && up(DNOM.CODIGO.str()) != concept_code) continue;
            if (kind == "EMPLEADO" && up(DNOM.CODIGO.str()) != up(employee)) continue;
            every_hundred(rows);
            taken.push_back(DNOM.snapshot());
            // The first template wins, but for the month's branch templates.
            if (!(branches && parafiscal)) break;
        }
        rt::clear_error();
    }
    if (branches) {
        DNOM.clear();
        // The lines of all the templates gather in QDNOX. CnsDNOM and the DNOM buffer are left on
        // the last one, whose type and level lay_share then uses for every share.
        for (const rt::RecordSnapshot& t : taken) {
            DNOM.restore(t);
            CnsDNOM = DNOM.CNSDNOM.clip();
            load_template_lines(false);
        }
        // Each branch template completes itself to 100 %: the month's templates share the
        // entry equally, so that their shares still add up to it.
        std::set<std::string> templates;
        // Counted from the loaded lines, so a template without usable lines takes no part. Two
        // templates, one of 60 and 40 and one of 100, become 30, 20 and 50.
        for (const QdnoxEntry& l : QDNOX) templates.insert(l.CNSDNOM);
        if (templates.size() > 1) {
            const double n = static_cast<double>(templates.size());
            for (QdnoxEntry& l : QDNOX) l.PORCENTAJE /= n;
            trace_line(" PLANTILLAS DE SUCURSAL DEL MES empleado " + employee + " plantillas " +
                       std::to_string(templates.size()) + " se reparten por partes iguales");
        }
        return;
    }
    std::string id;
    if (!taken.empty()) {
        DNOM.restore(taken.front());
        id = DNOM.CNSDNOM.clip();
    }
    // The chosen template is read again by its key, so that DNOM holds it in full for the loading
    // and for lay_share. If that fails, the buffer and the code are both emptied and the entry has
    // no template.
    DNOM.clear();
    CnsDNOM = id;
    DNOM.CNSDNOM = id;
    bool found = false;
    if (!id.empty()) {
        rt::OpenedHere d(DNOM);
        found = DNOM.get(DNOM.DNOMLLAVE);
        rt::clear_error();
    }
    if (!found) {
        DNOM.clear();
        CnsDNOM.clear();
        return;
    }
    load_template_lines(parafiscal);
}

// Appends to QDNOX without clearing it, which lets select_template gather several branch
// templates. The caller must empty QDNOX first and have the template's record in DNOM.
void WicContMua::load_template_lines(bool parafiscal) {
    const bool multiple = up(DNOM.TIPO.str()) == "MULTIPLEESTEMP";
    // The lines of a multiple-structure template are kept under the employee's code.
    if (multiple && up(opt("Demla:ChgDnomMUA")) != "N") CnsDNOM = EMP.EMPLEADO.clip();
    // Taken from the record, not from CnsDNOM, which may by now hold the employee's code.
    const std::string template_id = DNOM.CNSDNOM.clip();
    const std::string sql =
        "Select * FROM DNOX  WHERE  DNOX.CNSDNOM = " + FNSQLFMT(rt::clip(CnsDNOM)) +
        " ORDER BY DNOX.CODIGODIST ";
    dbg(" CARGA_QDNOX " + sql);
    rt::OpenedHere x(DNOX);
    DNOX.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    double total = 0;
    long rows = 0;
    bool capped = false, any = false;
    QdnoxEntry line;
    while (DNOX.next()) {
        every_hundred(rows);
        if (DNOX.PORCENTAJE <= 0) continue;
        // The running total goes on past 100 on purpose. Lines of 70, 50 and 10 give 70, then 50 -
        // 20 = 30, then 10 - 30 = -20, and the last is dropped: once 100 is reached no later line
        // gets a share.
        total += DNOX.PORCENTAJE;
        double share = DNOX.PORCENTAJE;
        if (total > 100) {
            share = DNOX.PORCENTAJE - (total - 100);
            capped = true;
        }
        if (share <= 0) continue;
        line = QdnoxEntry{};
        line.CNSDNOM = template_id;
        line.CODIGODIST = DNOX.CODIGODIST.clip();
        line.PORCENTAJE = share;
        // Otherwise only the distribution code is needed, because lay_share puts it on the single
        // level the template names.
        if (parafiscal || multiple) {
            line.TIPO_NOM = DNOX.TIPO_NOM.clip();
            line.CLASE_NOM = DNOX.CLASE_NOM.clip();
            line.REL_LABORAL = DNOX.REL_LABORAL.clip();
            line.REL_SINDICAL = DNOX.REL_SINDICAL.clip();
            line.GRUPO = DNOX.GRUPO.clip();
            line.SUBGRUPO = DNOX.SUBGRUPO.clip();
            line.AREA = DNOX.AREA.clip();
            line.OFICIO = DNOX.OFICIO.clip();
            line.DPTO = DNOX.DPTO.clip();
            line.CCOSTO = DNOX.CCOSTO.clip();
            line.CDG_CCF = DNOX.CDG_CCF.clip();
            line.UBICACION = DNOX.UBICACION.clip();
            line.NIVEL = DNOX.NIVEL.clip();
            line.SECCION = DNOX.SECCION.clip();
            line.SUC_CIA = DNOX.SUC_CIA.clip();
            line.CLASE_EMP = DNOX.CLASE_EMP.clip();
            line.DIVISION = DNOX.DIVISION.clip();
            line.SUBDIVISION = DNOX.SUBDIVISION.clip();
            line.PROYECTO = DNOX.PROYECTO.clip();
            line.PRODUCTO = DNOX.PRODUCTO.clip();
            line.TP_CONTR = DNOX.TP_CONTR.clip();
        }
        if (parafiscal) line.NRO = 1;
        any = true;
        dbg(" CARGA_QDNOX linea " + line.CODIGODIST + " % " + rt::num_text(share));
        QDNOX.push_back(line);
    }
    rt::clear_error();
    if (capped) {
        trace_line(" PLANTILLA DE DISTRIBUCION " + template_id + " empleado " +
                   EMP.EMPLEADO.clip() + " suma mas de 100 %: se toma hasta 100 %");
    }
    // The missing percentage repeats the last line loaded.
    if (any && total > 0 && total < 100) {
        // Lines of 30 and 50 get a third entry of 20 with the second line's code and structure. It
        // is a separate share, so that code receives two postings.
        line.PORCENTAJE = 100 - total;
        QDNOX.push_back(line);
    }
}

// Builds the shares from the employee's payroll lines of one concept, in proportion to their
// hours, when the setting is "D" and no template line was loaded.
void WicContMua::CARGA_QDNOX_MLQ() {
    // A filled CnsDNOM tells share_out that there is something to distribute; no template code
    // exists here, so the setting's own value serves.
    CnsDNOM = CNSDNOM_O;
    // Makes lay_share copy each line's whole structure instead of one level.
    DNOM.TIPO = "MultipleEstEmp";
    QDNOX.clear();
    double hours = 0;
    const std::string sql = " SELECT * FROM MLQ  WHERE  MLQ.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                            " AND MLQ.MES = " + FNSQLFMT(GLO.MES.clip()) +
                            " AND MLQ.ESTADO = " + FNSQLFMT("") +
                            " AND MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
                            " AND MLQ.CONCEPTO = " + FNSQLFMT(rt::clip(opt("TOSK:CPTMUADNOM")));
    dbg(" CARGA_QDNOX_MLQ " + sql);
    {
        rt::OpenedHere m(MLQ);
        MLQ.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        long rows = 0;
        while (MLQ.next()) {
            every_hundred(rows);
            QdnoxEntry l;
            // share_out recognises these lines by this code when it sets the source.
            l.CODIGODIST = "MLQ";
            l.TIPO_NOM = MLQ.TIPO_NOM.clip();
            l.CLASE_NOM = MLQ.CLASE_NOM.clip();
            l.REL_LABORAL = MLQ.REL_LABORAL.clip();
            l.REL_SINDICAL = MLQ.REL_SINDICAL.clip();
            l.GRUPO = MLQ.GRUPO.clip();
            l.SUBGRUPO = MLQ.SUBGRUPO.clip();
            l.AREA = MLQ.AREA.clip();
            l.OFICIO = MLQ.OFICIO.clip();
            l.DPTO = MLQ.DPTO.clip();
            l.CCOSTO = MLQ.CCOSTO.clip();
            l.CDG_CCF = MLQ.CDG_CCF.clip();
            l.UBICACION = MLQ.UBICACION.clip();
            l.NIVEL = MLQ.NIVEL.clip();
            l.SECCION = MLQ.SECCION.clip();
            l.SUC_CIA = MLQ.SUC_CIA.clip();
            l.CLASE_EMP = MLQ.CLASE_EMP.clip();
            l.DIVISION = MLQ.DIVISION.clip();
            l.SUBDIVISION = MLQ.SUBDIVISION.clip();
            l.PROYECTO = MLQ.PROYECTO.clip();
            l.PRODUCTO = MLQ.PRODUCTO.clip();
            l.TP_CONTR = MLQ.TP_CONTR.clip();
            l.HORAS = MLQ.HORAS;
            l.CNSMLQ = MLQ.CNSMLQ;
            hours += MLQ.HORAS;
            QDNOX.push_back(l);
        }
        rt::clear_error();
    }
    if (QDNOX.empty()) {
        CnsDNOM.clear();
        return;
    }
    if (!(hours > 0)) {
        // No proportion of a total of 0 hours: the entry goes undistributed.
        trace_line(" DISTRIBUCION POR HORAS SIN HORAS empleado " + EMP.EMPLEADO.clip() +
                   " concepto " + dnom_concept + " horas " + rt::num_text(hours));
        QDNOX.clear();
        CnsDNOM.clear();
        return;
    }
    // The last line with hours takes what the others left of 100 %.
    std::size_t last = 0;
    // If the last line with hours is not the last of the list, the remainder must still go to it,
    // because share_out skips lines of 0 %.
    for (std::size_t i = 0; i < QDNOX.size(); ++i) {
        if (QDNOX[i].HORAS > 0) last = i;
    }
    double given = 0;
    for (std::size_t i = 0; i < QDNOX.size(); ++i) {
        QdnoxEntry& l = QDNOX[i];
        if (!(l.HORAS > 0)) {
            l.PORCENTAJE = 0;
        } else if (i == last) {
            l.PORCENTAJE = 100 - given;
        } else {
            // Three lines of equal hours get 33.33, 33.33 and, as the remainder, 33.34, so the
            // percentages add up to 100 despite the rounding.
            l.PORCENTAJE = rt::round_to(l.HORAS / hours * 100, 0.01);
            given += l.PORCENTAJE;
        }
    }
}

// Divides VLR_LIQ and BASEMCN over the lines in QDNOX and posts each share. CONTAB becomes 1 only
// once a positive percentage is certain; every return before that leaves it at 0 with nothing
// posted.
void WicContMua::share_out(bool parafiscal) {
    CONTAB = 0;
    CnsDNOM.clear();
    verify_template(parafiscal);
    if (QDNOX.empty() && up(CNSDNOM_O) == "D") CARGA_QDNOX_MLQ();
    if (rt::clip(CnsDNOM).empty()) return;
    // Nothing is posted here for this kind of template, and CONTAB stays 0, so DISTRIB_AMA posts
    // the entry whole. The parafiscal flavour leaves its lines loaded.
    if (up(DNOM.TPDISTRIBUYE.str()) == "IGUAL") {
        if (!parafiscal) QDNOX.clear();
        return;
    }
    // The last line of a positive percentage takes the remainder of the value and base.
    std::size_t last = QDNOX.size();
    for (std::size_t i = 0; i < QDNOX.size(); ++i) {
        if (QDNOX[i].PORCENTAJE > 0) last = i;
    }
    if (last == QDNOX.size()) {
        trace_line(" PLANTILLA DE DISTRIBUCION SIN PORCENTAJES " + rt::clip(CnsDNOM) +
                   " empleado " + EMP.EMPLEADO.clip() + " concepto " +
                   entry_concept(parafiscal, CONCEPTO) + ": se contabiliza sin distribuir");
        CnsDNOM.clear();
        return;
    }
    CONTAB = 1;
    // Copies, because the loop overwrites BASEMCN with each share's base and the full amounts are
    // needed for every percentage.
    const double value = VLR_LIQ, base = BASEMCN;
    double faltante = value, faltante_base = base;
    const bool units = up(opt("Tosk:roundDNOM")) == "S";
    // Each share lays its structure over these; they come back after the entry.
    const rt::RecordSnapshot kept_employee = EMP.snapshot(), kept_dnox = DNOX.snapshot();
    const Structure kept_structure = est;
    const std::string kept_source = FUENTE;
    // A parafiscal share starts from the employee's structure, not from the last entry's.
    if (parafiscal) {
        // Called after the structure was saved, so the restore at the end brings back what was
        // there before, not the employee's.
        load_employee_structure();
        est.OFICIO = EMP.OFICIO.clip();
    }
    for (std::size_t i = 0; i < QDNOX.size(); ++i) {
        qdnox = QDNOX[i];
        if (qdnox.PORCENTAJE <= 0) continue;
        double share = 0;
        // The last share is what remains, not its percentage. In whole units, 1000 over 33.33,
        // 33.33 and 33.34 % gives 333, 333 and 334, and the total is met exactly.
        if (i == last) {
            share = faltante;
            BASEMCN = faltante_base;
        } else {
            share = value * qdnox.PORCENTAJE / 100;
            BASEMCN = rt::round_to(base * qdnox.PORCENTAJE / 100, 1);
            // The value is rounded to units or to cents by the option, while the base goes to
            // units in either case.
            const double rounded = units ? rt::round_to(share, 1) : rt::round_to(share, 0.01);
            // The remainder drops by the rounded amount in both flavours, even where the share
            // itself is handed on unrounded.
            faltante -= rounded;
            faltante_base -= BASEMCN;
            // The self-assessment line writer rounds the value itself.
            if (parafiscal) share = rounded;
        }
        TOSK::MOD.VlrCta = share;
        if (parafiscal) {
            VALORAPOR = share;
        } else {
            PORDIST = qdnox.PORCENTAJE;
        }
        dbg(" DISTRIBUIR posicion " + std::to_string(i + 1) + " " + qdnox.CODIGODIST + " % " +
            rt::num_text(qdnox.PORCENTAJE) + " faltante " + rt::num_text(faltante) + " valor " +
            rt::num_text(share) + " base " + rt::num_text(BASEMCN) + " redondeo " +
            (units ? "S" : "N"));
        // Must come before the account search, which is to work on the share's structure and not
        // on the previous one's.
        lay_share(parafiscal);
        if (up(opt("TOSK:MUAFUENTE")) == "S") FUENTE = qdnox.CODIGODIST == "MLQ" ? "MLQ" : "DNOX";
        if (parafiscal) {
            BUSCA_CCU_QPAR();
        } else {
            BUSCA_CCU_AMA();
        }
    }
    // Without these restores the next entry of the employee would start from the last share's
    // structure, source and base.
    EMP.restore(kept_employee);
    DNOX.restore(kept_dnox);
    est = kept_structure;
    FUENTE = kept_source;
    BASEMCN = base;
    TOSK::MOD.VlrCta = value;
    PORDIST = 0;
}

// Puts the current line's structure into est in one of two ways: a multiple-structure template
// replaces every level listed, while any other type sets the one level named in INDICETRC.
void WicContMua::lay_share(bool parafiscal) {
    if (up(DNOM.TIPO.str()) != "MULTIPLEESTEMP") {
        static const std::pair<const char*, std::string Structure::*> kLevels[] = {
            {"CCOSTO", &Structure::CCOSTO},     {"DEPTO", &Structure::DPTO},
            {"AREA", &Structure::AREA},         {"GRUPO", &Structure::GRUPO},
            {"SUBGRUPO", &Structure::SUBGRUPO}, {"UBICACION", &Structure::UBICACION},
            {"SUCURSAL", &Structure::SUCURSAL}, {"SECCION", &Structure::SECCION},
            {"NIVEL", &Structure::NIVEL},       {"SUBDIVISION", &Structure::SUBDIVISION},
            {"PROYECTO", &Structure::PROYECTO}};
        const std::string level = up(DNOM.INDICETRC.str());
        for (const auto& [name, member] : kLevels) {
            // A level "AREA" with code "15" sets est.AREA to "15" and leaves the rest alone. Each
            // share overwrites the same level, so nothing of the previous share stays. A name
            // outside the table changes nothing, and the share is posted on the structure as it
            // was. Note that the department is spelled "DEPTO" here.
            if (level == name) est.*member = qdnox.CODIGODIST;
        }
        dbg(" CARGAR_EST nivel " + level + " codigo " + qdnox.CODIGODIST);
        return;
    }
    // Blank fields of the line are copied too and empty the level, rather than keeping the
    // employee's value.
    est.AREA = qdnox.AREA;
    est.DPTO = qdnox.DPTO;
    est.CCOSTO = qdnox.CCOSTO;
    est.OFICIO = qdnox.OFICIO;
    est.GRUPO = qdnox.GRUPO;
    est.SUBGRUPO = qdnox.SUBGRUPO;
    est.UBICACION = qdnox.UBICACION;
    est.NIVEL = qdnox.NIVEL;
    est.SUCURSAL = qdnox.SUC_CIA;
    est.SECCION = qdnox.SECCION;
    est.SUBDIVISION = qdnox.SUBDIVISION;
    est.PROYECTO = qdnox.PROYECTO;
    // A parafiscal share changes est alone; the template line's and employee's buffers below are
    // left as they are.
    if (parafiscal) return;
    // The substitution rules see the share's structure in the template line's buffer.
    DNOX.GRUPO = qdnox.GRUPO;
    DNOX.SUBGRUPO = qdnox.SUBGRUPO;
    DNOX.AREA = qdnox.AREA;
    DNOX.OFICIO = qdnox.OFICIO;
    DNOX.DPTO = qdnox.DPTO;
    DNOX.CCOSTO = qdnox.CCOSTO;
    DNOX.CDG_CCF = qdnox.CDG_CCF;
    DNOX.UBICACION = qdnox.UBICACION;
    DNOX.NIVEL = qdnox.NIVEL;
    DNOX.SECCION = qdnox.SECCION;
    DNOX.SUC_CIA = qdnox.SUC_CIA;
    DNOX.CLASE_EMP = qdnox.CLASE_EMP;
    DNOX.DIVISION = qdnox.DIVISION;
    DNOX.SUBDIVISION = qdnox.SUBDIVISION;
    DNOX.PROYECTO = qdnox.PROYECTO;
    DNOX.PRODUCTO = qdnox.PRODUCTO;
    DNOX.TP_CONTR = qdnox.TP_CONTR;
    // With this option the employee's record itself takes the share's structure. share_out brings
    // it back after the last share; any other caller has to save and restore EMP and DNOX itself.
    if (up(opt("Tosk:ChgEstruEmp")) == "S") {
        EMP.UBICACION = qdnox.UBICACION;
        EMP.SECCION = qdnox.SECCION;
        EMP.AREA = qdnox.AREA;
        EMP.GRUPO = qdnox.GRUPO;
        EMP.SUBGRUPO = qdnox.SUBGRUPO;
        EMP.SUC_CIA = qdnox.SUC_CIA;
        EMP.CCOSTO = qdnox.CCOSTO;
        EMP.DPTO = qdnox.DPTO;
        EMP.NIVEL = qdnox.NIVEL;
        EMP.OFICIO = qdnox.OFICIO;
        EMP.SUBDIVISION = qdnox.SUBDIVISION;
        EMP.PROYECTO = qdnox.PROYECTO;
        dbg(" cambia estructura empleado " + EMP.EMPLEADO.clip());
    }
}

}  // namespace DEMLA
