// The PILA posting's split "DNOM" of an entry over every multiple-structure template of the
// employee: the templates' lines loaded once per run, the entry divided equally between
// the employee's templates (the last taking the remainder of the division) and each part
// by the template's percentages (its last positive line the remainder), each share on its
// line's structure; the employee's and the return line's records as they were afterwards.
#include <string>

#include "common/conceptvars.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/tables/wdum.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using pila::up;

// Loads the templates DISTRIBUIR_QLDNOMX works from: QLDNOMX holds the lines, QLDNOMX_OF each
// employee's indexes into it and QEMP the number of templates per employee. They are cleared
// first, so an option other than S or M, or a failed statement, leaves them empty and entries are
// posted undivided.
void WicContMua::CARGAQLDNOMX_() {
    QLDNOMX.clear();
    QEMP.clear();
    QLDNOMX_OF.clear();
    const std::string how = up(opt("Liq:DistriDNOM_CPR"));
    if (how != "S" && how != "M") return;
    const std::string plus = " " + data::concat_operator() + " ";
    // A joined text of blank fields is empty: compared with the empty literal, since the
    // blank literal of a column's comparison does not match it on every engine.
    const std::string blank = "''";
    // With S a template is matched on year, month and period, with M on year and month alone. A
    // template whose three period fields are blank or null is taken in either case.
    const std::string period = how == "S" ? "DNOM.ANO" + plus + "DNOM.MES" + plus + "DNOM.PERIODO"
                                          : "DNOM.ANO" + plus + "DNOM.MES";
    const std::string wanted = how == "S" ? GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip()
                                          : GLO.ANO.clip() + GLO.MES.clip();
    const std::string all = "DNOM.ANO" + plus + "DNOM.MES" + plus + "DNOM.PERIODO";
    // Only the lines of a positive percentage count towards the template's last line.
    const std::string sql =
        "SELECT DNOM.CNSDNOM, DNOM.CODIGO, DNOX.CODIGODIST, DNOX.PORCENTAJE, DNOX.SIGNO, "
        "DNOX.MNJAGRUPACION, DNOX.AGRUPACIONSUMA, DNOX.AGRUPACIONDIST, DNOX.TIPO_NOM, "
        "DNOX.CLASE_NOM, DNOX.REL_LABORAL, DNOX.REL_SINDICAL, DNOX.GRUPO, DNOX.SUBGRUPO, "
        "DNOX.AREA, DNOX.OFICIO, DNOX.DPTO, DNOX.CCOSTO, DNOX.CDG_CCF, DNOX.UBICACION, "
        "DNOX.NIVEL, DNOX.SECCION, DNOX.SUC_CIA, DNOX.CLASE_EMP, DNOX.DIVISION, "
        "DNOX.SUBDIVISION, DNOX.PROYECTO, DNOX.PRODUCTO, DNOX.TP_CONTR, DNOX.CDGCIA, "
        "(SELECT COUNT(*) FROM DNOX X WHERE X.CNSDNOM = DNOM.CNSDNOM AND X.PORCENTAJE > 0) "
        "AS NRO FROM DNOM, DNOX WHERE DNOM.CNSDNOM = DNOX.CNSDNOM AND DNOM.TIPO IN (" +
        FNSQLFMT("MultipleEstEmp") + ") AND (" + all + " = " + blank + " OR " + all +
        " IS NULL OR (" + period + " > " + blank + " AND " + period + " = " + FNSQLFMT(wanted) +
        ")) " + (how == "M" ? "AND DNOX.PORCENTAJE > 0 " : "") + "ORDER BY DNOM.CNSDNOM, DNOX.NRO";
    dbg(" CARGAQLDNOMX_ " + sql);
    rt::OpenedHere w(WQBS);
    WQBS.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    std::string last_template, last_employee;
    while (WQBS.next()) {
        QldnomxEntry l;
        // The pointers follow the order of the SELECT list, so entry i takes column C(i+1) and a
        // column added to one must be added to the other. The null entry is C4, the percentage,
        // which is read as a number below, as is the count in C31.
        std::string* text[] = {
            &l.CNSDNOM,       &l.EMPLEADO,       &l.CODIGODIST,     nullptr,      &l.SIGNO,
            &l.MNJAGRUPACION, &l.AGRUPACIONSUMA, &l.AGRUPACIONDIST, &l.TIPO_NOM,  &l.CLASE_NOM,
            &l.REL_LABORAL,   &l.REL_SINDICAL,   &l.GRUPO,          &l.SUBGRUPO,  &l.AREA,
            &l.OFICIO,        &l.DPTO,           &l.CCOSTO,         &l.CDG_CCF,   &l.UBICACION,
            &l.NIVEL,         &l.SECCION,        &l.SUC_CIA,        &l.CLASE_EMP, &l.DIVISION,
            &l.SUBDIVISION,   &l.PROYECTO,       &l.PRODUCTO,       &l.TP_CONTR,  &l.CDGCIA};
        for (std::size_t i = 0; i < std::size(text); ++i) {
            if (text[i]) *text[i] = rt::clip(WQBS.field_text("C" + std::to_string(i + 1)));
        }
        l.PORCENTAJE = rt::to_number(WQBS.C4.clip());
        // This comparison with the line before relies on the statement's order by CNSDNOM, which
        // keeps the lines of a template together.
        l.NRO = static_cast<long>(rt::to_number(WQBS.C31.clip()));
        // Each template of an employee counted once.
        if (l.CNSDNOM != last_template || l.EMPLEADO != last_employee) QEMP[up(l.EMPLEADO)]++;
        last_template = l.CNSDNOM;
        last_employee = l.EMPLEADO;
        // The index is taken before the line is pushed, so it is that line's own place. Indexes
        // stay valid while the vector grows, where pointers would not.
        QLDNOMX_OF[up(l.EMPLEADO)].push_back(QLDNOMX.size());
        QLDNOMX.push_back(std::move(l));
    }
    rt::clear_error();
}

// Posts a parafiscal entry. The amount in VALORAPOR is copied to VlrCta, where DISTRIBUIR_QLDNOMX
// reads it, and to VLR_LIQ, from which the undivided posting takes it back. The concept record has
// to be loaded first because the division tests a variable of CPT.CONCEPTO; without that record
// the method ends here.
void WicContMua::DISTRIB_QPAR_DNOM() {
    VLR_LIQ = VALORAPOR;
    TOSK::MOD.VlrCta = VALORAPOR;
    FUENTE = "DNOXM";
    COMPCONTAB = "PARA";
    CPT.clear();
    CPT.CONCEPTO = PPR.CODIGO.clip();
    {
        rt::OpenedHere c(CPT);
        const bool found = CPT.get(CPT.CPTLLAVE);
        rt::clear_error();
        if (!found) return;
    }
    CONCEPTO = CPT.CONCEPTO.clip();
    DISTRIBUIR_QLDNOMX();
    // A value of 1 means that at least one share has been posted, so the flag is reset and the
    // undivided posting below is skipped; going on would post the same amount twice.
    if (DISTRCPTO == "1") {
        DISTRCPTO = "0";
        return;
    }
    FUENTE = "EMP";
    DNOM.clear();
    TOSK::MOD.VlrCta = VLR_LIQ;
    VALORAPOR = VLR_LIQ;
    BUSCA_CCU_QPAR();
}

// The same sequence for an AUTO entry, with the amount coming in through VlrCta. CPT is not read
// here, so the caller must have the concept loaded. When nothing was divided, the option selects
// EMP or MUA as the source of the undivided posting.
void WicContMua::DISTRIB_AMA_DNOM() {
    VLR_LIQ = TOSK::MOD.VlrCta;
    FUENTE = "DNOXM";
    COMPCONTAB = "AUTO";
    DISTRIBUIR_QLDNOMX();
    if (DISTRCPTO == "1") {
        DISTRCPTO = "0";
        return;
    }
    FUENTE = up(opt("Demla:WicContMUA_Fte")) == "S" ? "EMP" : "MUA";
    DNOM.clear();
    TOSK::MOD.VlrCta = VLR_LIQ;
    BUSCA_CCU_AMA();
}

// Divides the amount in VlrCta and posts each share through BUSCA_CCU_QPAR or BUSCA_CCU_AMA, as
// COMPCONTAB says. DISTRCPTO tells the caller the outcome: it stays 0 when the option, the
// concept's variable or a lack of lines leaves the entry undivided.
void WicContMua::DISTRIBUIR_QLDNOMX() {
    DISTRCPTO = "0";
    if (rt::clip(opt("Liq:DistriDNOM_CPR")) == "N" || QLDNOMX.empty()) return;
    if (rt::clip(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Liq:CnsDNOMCont")) != "S") return;
    const std::string employee = up(EMP.EMPLEADO.clip());
    const auto counted = QEMP.find(employee);
    const long templates = counted == QEMP.end() ? 0 : counted->second;
    const double value = TOSK::MOD.VlrCta;
    // One template's part; the last template takes what the others left.
    const double part =
        templates > 0 ? rt::round_to(value / static_cast<double>(templates), 1) : value;
    // Each share lays its line's structure over these; they come back after the entry.
    const rt::RecordSnapshot kept_employee = EMP.snapshot(), kept_line = MUA.snapshot();
    const Structure kept_structure = est;
    const std::string kept_template = CnsDNOM;
    CnsDNOM = "S";
    long ndist = 0, seen = 0;
    double org = part, faltante = part;
    const QldnomxEntry* previous = nullptr;
    const auto own = QLDNOMX_OF.find(employee);
    static const std::vector<std::size_t> none;
    // An employee without templates gets the empty list, so the loop does not run and DISTRCPTO
    // stays 0.
    for (const std::size_t at : own == QLDNOMX_OF.end() ? none : own->second) {
        const QldnomxEntry& l = QLDNOMX[at];
        if (!previous || previous->CNSDNOM != l.CNSDNOM) {
            seen++;
            ndist = 0;
            // The last template gets the value less the rounded parts of the others, so the parts
            // add up to the value whatever the rounding did. With two templates and 1000, each
            // gets 500.
            org = seen == templates ? value - part * static_cast<double>(templates - 1) : part;
            faltante = org;
        }
        previous = &l;
        if (l.PORCENTAJE <= 0) continue;
        ndist++;
        double share = 0;
        // NRO counts the template's positive lines and ndist those met so far, so they agree on
        // the last one. For a part of 500 and lines of 60, 0 and 40, NRO is 2: the first takes
        // 300, the zero line is passed over and the third takes the 200 left. The last line's own
        // percentage does not enter its amount: lines of 50 and 30 over 1000 give 500 and 500.
        if (l.NRO == ndist) {
            share = faltante;
        } else {
            share = rt::round_to(org * l.PORCENTAJE / 100, 1);
            faltante -= share;
        }
        PORDIST = l.PORCENTAJE;
        CARGAR_EST_MULTI(l);
        CNSDNOX = l.CNSDNOM + l.CODIGODIST;
        FUENTE = "DNOXM";
        TOSK::MOD.VlrCta = share;
        DISTRCPTO = "1";
        dbg(" DISTRIBUIR_QLDNOMX empleado " + employee + " " + l.CNSDNOM + " " + l.CODIGODIST +
            " % " + rt::num_text(l.PORCENTAJE) + " valor " + rt::num_text(share) + " faltante " +
            rt::num_text(faltante));
        // A parafiscal share is put in VALORAPOR as well as in VlrCta before its posting.
        if (up(COMPCONTAB) == "PARA") {
            VALORAPOR = share;
            BUSCA_CCU_QPAR();
        } else {
            BUSCA_CCU_AMA();
        }
    }
    EMP.restore(kept_employee);
    MUA.restore(kept_line);
    est = kept_structure;
    CnsDNOM = kept_template;
    TOSK::MOD.VlrCta = value;
}

// Lays a template line over the current MUA and EMP records in memory. A blank field of the line
// blanks the record's field, except CDG_CCF, which keeps the record's value when the line has
// none. Nothing is put back here: the caller must hold snapshots of both records.
void WicContMua::CARGAR_EST_MULTI(const QldnomxEntry& l) {
    MUA.GRUPO = l.GRUPO;
    MUA.SUBGRUPO = l.SUBGRUPO;
    MUA.AREA = l.AREA;
    MUA.DPTO = l.DPTO;
    MUA.CCOSTO = l.CCOSTO;
    MUA.UBICACION = l.UBICACION;
    MUA.NIVEL = l.NIVEL;
    MUA.SECCION = l.SECCION;
    MUA.SUC_CIA = l.SUC_CIA;
    MUA.CLASE_EMP = l.CLASE_EMP;
    MUA.DIVISION = l.DIVISION;
    MUA.SUBDIVISION = l.SUBDIVISION;
    MUA.PROYECTO = l.PROYECTO;
    MUA.PRODUCTO = l.PRODUCTO;
    MUA.TP_CONTR = l.TP_CONTR;
    if (!l.CDG_CCF.empty()) MUA.CDG_CCF = l.CDG_CCF;
    EMP.OFICIO = l.OFICIO;
    EMP.SUBDIVISION = l.SUBDIVISION;
    EMP.PROYECTO = l.PROYECTO;
}

}  // namespace DEMLA
