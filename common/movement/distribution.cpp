// The movement writer's distribution by structure: a concept's row spread over the shares
// of a distribution template (cost centres, departments or several structures at once),
// or a health deduction spread over the cost centres where the employee's salary was
// earned in the period, each at its own health percentage.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/basis.h"
#include "common/bram.h"
#include "common/movement.h"
#include "common/movement/switches.h"
#include "common/movement/writer.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/structure.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

namespace {

// Cuts one concept's total of hours and value into several movement rows. check_template chooses a
// DNOM template, leaves it in DNOM's buffer and queues its shares in the writer;
// distribute_by_template then applies them, or tries the health distribution when there is no
// template or no share. Both ways fill the writer's row fields, call crea_mlq for each row and
// subtract what was written from HORAS_RESTO and VALOR_RESTO. The count in w.distributed becomes
// the answer to the caller, so the steps depend on that shared state and on their order.
std::string up_movement_distribution(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
std::string num_movement_distribution(double v) {
    return rt::num_text(v);
}
// Asks for the concept now in TBC, so the answer changes if that buffer is switched between two
// calls.
std::string variable_movement_distribution(std::string_view name) {
    return up_movement_distribution(VARCPTGEN(TBC.CONCEPTO, "No", "No", name));
}

// The switch of the distribution templates. Nothing after it reads VSV's buffer (nothing
// outside the named parameters' own reads does), so it is read as a site parameter: LEERVSV's
// value without restoring VSV's buffer each time.
thread_local params::SiteParameter cns_dnom("Liq:CnsDNOM",
                                            "Aplicar Distribucion a Todos los conceptos",
                                            "Alfanumerica", "");

using Item = rt::CString<21> GrabMvto::*;
using ShareField = rt::CString<21> DnoxTable::*;

// The structure items of a share, in TemplateShare's order: the row item each one sets and
// the share's field it comes from.
struct ShareItem {
    Item row;
    ShareField share;
};
// A position here is also the position in TemplateShare's items: load_shares fills items[i]
// through entry i and apply_template reads items[k] back through entry k. Moving, adding or
// dropping an entry must keep the length equal to kShareItems, since a shorter list would leave
// null member pointers at the end.
constexpr ShareItem kItems[kShareItems] = {
    {&GrabMvto::AREA, &DnoxTable::AREA},
    {&GrabMvto::CCOSTO, &DnoxTable::CCOSTO},
    {&GrabMvto::DPTO, &DnoxTable::DPTO},
    {&GrabMvto::GRUPO, &DnoxTable::GRUPO},
    {&GrabMvto::PRODUCTO, &DnoxTable::PRODUCTO},
    {&GrabMvto::SUBGRUPO, &DnoxTable::SUBGRUPO},
    {&GrabMvto::SECCION, &DnoxTable::SECCION},
    {&GrabMvto::SUC_CIA, &DnoxTable::SUC_CIA},
    {&GrabMvto::UBICACION, &DnoxTable::UBICACION},
    {&GrabMvto::PROYECTO, &DnoxTable::PROYECTO},
    {&GrabMvto::NIVEL, &DnoxTable::NIVEL},
    {&GrabMvto::OFICIO, &DnoxTable::OFICIO},
    {&GrabMvto::CLASE_EMP, &DnoxTable::CLASE_EMP},
    {&GrabMvto::DIVISION, &DnoxTable::DIVISION},
    {&GrabMvto::SUBDIVISION, &DnoxTable::SUBDIVISION},
    {&GrabMvto::REL_SINDICAL, &DnoxTable::REL_SINDICAL},
    {&GrabMvto::REL_LABORAL, &DnoxTable::REL_LABORAL},
};

// The row structure item a template word names (upper-cased); null for another word.
Item item_named(std::string_view word) {
    static const struct {
        const char* word;
        Item item;
    } words[] = {
        {"CCOSTO", &GrabMvto::CCOSTO},
        {"DEPTO", &GrabMvto::DPTO},
        {"AREA", &GrabMvto::AREA},
        {"GRUPO", &GrabMvto::GRUPO},
        {"SUBGRUPO", &GrabMvto::SUBGRUPO},
        {"UBICACION", &GrabMvto::UBICACION},
        {"SUCURSAL", &GrabMvto::SUC_CIA},
        {"SECCION", &GrabMvto::SECCION},
        {"NIVEL", &GrabMvto::NIVEL},
        {"PRODUCTO", &GrabMvto::PRODUCTO},
        {"PROYECTO", &GrabMvto::PROYECTO},
        {"DIVISION", &GrabMvto::DIVISION},
        {"SUBDIVISION", &GrabMvto::SUBDIVISION},
        {"CLASEEMPLEADO", &GrabMvto::CLASE_EMP},
        {"RELACIONLABORAL", &GrabMvto::REL_LABORAL},
        {"RELACIONSINDICAL", &GrabMvto::REL_SINDICAL},
    };
    // The match is exact, which is why callers upper-case the word first. Some words differ from
    // the field they name, such as DEPTO for DPTO and SUCURSAL for SUC_CIA.
    for (const auto& w : words) {
        if (word == w.word) return w.item;
    }
    // Callers must test for null before using the member pointer. accepted() takes a template with
    // an unknown word whatever its code, and apply_template then leaves the row's structure as it
    // was.
    return nullptr;
}

// ---- The template choice ----------------------------------------------------------------

struct CargaDnom {
    GrabMvto& w;
    explicit CargaDnom(GrabMvto& writer) : w(writer) {}
    bool ENTDNOMEMP = false;  // the employee has templates of his own

    // Whether the employee has novelties of the concept in the template's structure code:
    // an "IGUAL" template of another kind is only for what was reported there.
    bool has_novelties() {
        if (w.RSPTAVLR == "S" || w.RSPTAVLR == "C") return false;
        // The sums go through WDUM because DNOM is still being walked by run() when this is
        // called, and the candidate in its buffer supplies the structure code.
        rt::OpenedHere wdum(WDUM);
        const std::string statement =
            "SELECT SUM(NVN.HORAS),SUM(NVN.VALOR) FROM NVN  WHERE " + novelty_filter() +
            novelty_structure_condition(DNOM.INDICETRC.str(), DNOM.CODIGO.str()) + " AND " +
            " NVN.CONCEPTO = " + FNSQLFMT(TBC.CONCEPTO.clip());
        if (w.debugging()) w.debug(" CargaDNOM novedades " + statement);
        if (!WDUM.send_sql(statement)) {
            w.ERROR_SQL(statement);
            return false;
        }
        double sum = 0;
        while (WDUM.next()) sum = rt::to_number(WDUM.C1) + rt::to_number(WDUM.C2);
        // Hours and value are added together, so a novelty with 8 hours and no value gives 8 and
        // counts.
        return sum != 0;
    }

    // Tests the candidate in DNOM's buffer, by its kind first. Templates of the employee's own
    // shut out those by concept and by cost centre through ENTDNOMEMP, but not the kinds that
    // reach the last two tests. There an "IGUAL" template depends on reported novelties, and
    // another one on the row's structure item, not the employee's, being equal to the template's
    // code.
    bool accepted() {
        const std::string kind = up_movement_distribution(DNOM.TIPO.str());
        if (kind == "CAMBIOESTRUCTURA") return true;
        if (kind == "CONCEPTO") return !ENTDNOMEMP && DNOM.CODIGO.clip() == TBC.CONCEPTO.clip();
        if (kind == "EMPLEADO" || kind == "MULTIPLEESTEMP") {
            return up_movement_distribution(DNOM.CODIGO.str()) ==
                   up_movement_distribution(EMP.EMPLEADO.str());
        }
        if (kind == "ESTRUCTURA") {
            return !ENTDNOMEMP && up_movement_distribution(DNOM.INDICETRC.str()) == "CCOSTO" &&
                   up_movement_distribution(DNOM.CODIGO.str()) ==
                       up_movement_distribution(EMP.CCOSTO.str());
        }
        if (up_movement_distribution(DNOM.TPDISTRIBUYE.str()) == "IGUAL") return has_novelties();
        const Item item = item_named(up_movement_distribution(DNOM.INDICETRC.str()));
        return item == nullptr || (w.*item).clip() == DNOM.CODIGO.clip();
    }

    // Sends a statement through DNOM; false (traced) when it failed.
    bool send(const std::string& statement) {
        if (w.debugging()) w.debug(" CargaDNOM " + statement);
        if (DNOM.send_sql(statement)) return true;
        w.ERROR_SQL(statement);
        return false;
    }

    void run() {
        // The queue and the chosen key are emptied first, so a failed statement or a search
        // without result ends with no template instead of the previous concept's.
        w.QDNOX.clear();
        w.CnsDNOM.clear();
        ENTDNOMEMP = false;
        const std::string employee = FNSQLFMT(EMP.EMPLEADO.str());
        if (send("SELECT * FROM DNOM WHERE DNOM.TIPO IN (" + FNSQLFMT("EMPLEADO") + "," +
                 FNSQLFMT("MultipleEstEmp") + ") AND " + "DNOM.CODIGO = " + employee +
                 " ORDER BY DNOM.CNSDNOM")) {
            // One row is enough to know. This has to be settled before the candidates are walked,
            // because accepted() reads it for each concept or cost centre template.
            ENTDNOMEMP = DNOM.next();
        }
        std::string statement = "SELECT * FROM DNOM ORDER BY DNOM.CNSDNOM";
        if (w.DISTRIZDV == "SUCURSAL") {
            // Branch templates are made for one employee and one period.
            const std::string belongs = GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + GLO.ANO.str() +
                                        GLO.MES.str() + GLO.PRD.str() + EMP.EMPLEADO.clip();
            // This replaces the general search, so no other template is considered for such a row.
            // What it finds must still pass accepted(), where the employee kind compares the code
            // with the employee again.
            statement = "SELECT * FROM DNOM  WHERE  DNOM.TIPO      = " + FNSQLFMT("Empleado") +
                        " AND " + " DNOM.INDICETRC = " + FNSQLFMT(w.DISTRIZDV) + " AND " +
                        " DNOM.CODIGO    = " + employee + " AND " +
                        " DNOM.DESCRIPCION  = " + FNSQLFMT(belongs);
        }
        if (send(statement)) {
            while (DNOM.next()) {
                if (w.debugging())
                    w.debug(" CargaDNOM candidata " + DNOM.CNSDNOM.str() + " tipo " +
                            DNOM.TIPO.str() + " indice " + DNOM.INDICETRC.str() + " codigo " +
                            DNOM.CODIGO.str());
                // The first accepted candidate wins. In the general search that is the lowest
                // CNSDNOM: if templates 3 and 7 both fit, 3 is used and 7 is never tested.
                if (accepted()) {
                    w.CnsDNOM = DNOM.CNSDNOM.str();
                    break;
                }
            }
        }
        DNOM.clear();
        DNOM.CNSDNOM = w.CnsDNOM;
        // The chosen template is read again by its key, so that DNOM's buffer holds it whole for
        // the readers that come after. If there is none, or it cannot be read, both the buffer and
        // CnsDNOM are left blank; an empty CnsDNOM is how callers recognise that no template
        // applies.
        if (w.CnsDNOM.empty() || !DNOM.get(DNOM.DNOMLLAVE)) {
            DNOM.clear();
            w.CnsDNOM.clear();
            if (w.debugging())
                w.debug(" para este filtro LOC:FILTRADO " + statement + " no se encontro nada");
            return;
        }
        load_shares();
    }

    // The template's shares, cut where they pass 100 % and completed to 100 % by a copy of
    // the last one.
    void load_shares() {
        const std::string statement =
            "SELECT * FROM DNOX  WHERE  DNOX.CNSDNOM = " + FNSQLFMT(w.CnsDNOM) +
            " ORDER BY DNOX.CODIGODIST ";
        if (w.debugging()) w.debug(" CargaDNOM participaciones " + statement);
        if (!DNOX.send_sql(statement)) {
            w.ERROR_SQL(statement);
            return;
        }
        double total = 0;
        while (DNOX.next()) {
            if (DNOX.PORCENTAJE <= 0) continue;
            total += DNOX.PORCENTAJE;
            // The total adds the percentages as stored, before any cut. Shares of 60, 50 and 20
            // give 60, then 50 - (110 - 100) = 40, then 20 - (130 - 100) = -10, which the next
            // line drops, so the queue stops at 100.
            const double share = total > 100 ? DNOX.PORCENTAJE - (total - 100) : DNOX.PORCENTAJE;
            if (share <= 0) continue;
            TemplateShare s;
            s.CODIGODIST = DNOX.CODIGODIST.str();
            s.PORCENTAJE = share;
            for (std::size_t i = 0; i < kShareItems; ++i)
                s.items[i] = (DNOX.*kItems[i].share).clip();
            w.QDNOX.push_back(s);
            if (w.debugging())
                w.debug(" ADD QNOX QDNOX:CODIGODIST " + s.CODIGODIST + " porcentaje " +
                        num_movement_distribution(share) + " acumulado " +
                        num_movement_distribution(total));
        }
        // Shares of 30 and 50 add up to 80, so a third entry of 20 is queued with the second one's
        // code and items. That structure then receives 70 % in two rows, and its code appears
        // twice in the choice's share_codes.
        if (total != 0 && total < 100 && !w.QDNOX.empty()) {
            TemplateShare rest = w.QDNOX.back();
            rest.PORCENTAJE = 100 - total;
            w.QDNOX.push_back(rest);
            if (w.debugging())
                w.debug(" ADD QNOX QDNOX:CODIGODIST " + rest.CODIGODIST + " porcentaje " +
                        num_movement_distribution(rest.PORCENTAJE) + " acumulado 100");
        }
    }
};

// ---- The health distribution ---------------------------------------------------------------

struct DistribuirSalud {
    GrabMvto& w;
    explicit DistribuirSalud(GrabMvto& writer) : w(writer) {}
    std::string mode;  // "S", or "Q": no remainder once a share was written
    double default_rate = 0;
    double salary_base = 0, non_salary_base = 0, total_base = 0;
    double cap = 0;
    bool capped = false;
    struct Share {
        double HORAS = 0;
        double VALOR = 0;
    };
    // Several movement rows of one cost centre add up to a single entry, also across the salary
    // and non-salary passes. The rows are written after both passes have finished reading MLQ, so
    // a row written here is not taken as a source.
    std::map<std::string, Share> QNVNCCO;  // by cost centre, in its order

    // Compares the cap with total_base, so run() must have computed the bases first. Without a
    // usable variable or a positive number of wages, capped stays false and the values are not
    // scaled.
    void verTopeMax() {
        capped = false;
        const double n = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "N_Var_Sys"));
        // The number is passed on as an eight-bit value, so anything above 255 would wrap round to
        // another variable: 256 would become 0.
        if (n <= 0 || n > 255) return;
        const std::int32_t wages = LEERVRBSYS(static_cast<std::uint8_t>(n));
        if (wages <= 0) return;
        cap = wages * VSY.SAL_MIN_LEGA;
        // A year without a minimum wage caps nothing: the scale would divide by nothing.
        capped = cap > 0 && cap <= total_base;
        if (w.debugging())
            w.debug(" verTopeMax salarios " + rt::num_text(wages) + " tope " +
                    num_movement_distribution(cap) + " base total " +
                    num_movement_distribution(total_base) + (capped ? " topado" : ""));
    }

    // The shares of the employee's movement rows of a grouping in the period.
    void cycle(const std::string& grouping, bool non_salary) {
        const std::string statement =
            "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
            " AND  MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) +
            " AND  MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) +
            " AND  MLQ.MES = " + FNSQLFMT(GLO.MES.str()) +
            " AND  MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) +
            " AND  MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE CAD.AGRUPACION = " +
            FNSQLFMT(grouping) + ")";
        if (w.debugging()) w.debug(" DISTRIBUIRSALUD " + statement);
        if (!MLQ.send_sql(statement)) {
            w.ERROR_SQL(statement);
            return;
        }
        while (MLQ.next()) {
            double rate =
                O_TRAEDST_DTX("MLQ", MLQ.CCOSTO.str(), "Ccosto") == 1 ? DTS.FACTOR : DTX.FACTOR;
            // A cost centre without a rate of its own is treated by mode: "Q" leaves the row out,
            // while "S" spreads it at the default rate.
            if (rate <= 0) {
                if (mode == "Q") {
                    if (w.debugging())
                        w.debug(" DISTRIBUIRSALUD sin porcentaje " + MLQ.CCOSTO.str());
                    continue;
                }
                rate = default_rate;
            }
            double base = MLQ.VALOR;
            // Each row weighs by its part of the non-salary base: with a factor of 600 and a base
            // of 300, a row of 200 takes 600 * 200 / 300 = 400. run() starts this pass only with a
            // base other than zero, which keeps the division valid.
            if (non_salary) base = TBC.FACTOR * MLQ.VALOR / non_salary_base;
            // Every row shrinks by the same proportion. With a cap of 25 million and a total base
            // of 30 million, a row of 3 million counts as 2.5 million.
            if (capped) base = base * cap / total_base;
            ++w.distributed;
            Share s;
            s.HORAS = w.HORAS_TOTAL > 0 ? MLQ.HORAS * rate / 1000 : 0;
            // Rates are per thousand, not per cent: the default of 40 on a base of 1,000,000 gives
            // 40,000, which is 4 %.
            s.VALOR = base * rate / 1000;
            // The integral salary adjustment applies only while the cap does not; FACT_PRES left
            // blank counts as "S".
            if (!capped) {
                std::string fact = variable_movement_distribution("FACT_PRES");
                if (fact.empty()) fact = "S";
                s.VALOR = integral_salary_share(s.VALOR, fact);
            }
            Share& q = QNVNCCO[MLQ.CCOSTO.clip()];
            q.HORAS += s.HORAS;
            q.VALOR += s.VALOR;
            if (w.debugging())
                w.debug(" DISTRIBUIRSALUD fila " + MLQ.CONCEPTO.str() + " ccosto " +
                        MLQ.CCOSTO.str() + " base " + num_movement_distribution(base) +
                        " porcentaje " + num_movement_distribution(rate) + " valor " +
                        num_movement_distribution(s.VALOR));
        }
    }

    void run() {
        mode = line_switch(TBC.CONCEPTO.str(), LineSwitch::DistribSalud);
        if (mode != "S" && mode != "Q") return;
        // The bases and the salary rows read below may read or fetch the employee.
        w.EMP_COPIA.widen();
        default_rate = rt::to_number(LEERVSV(
            "Liq:PorcDistribSalud", 0, "Porcentaje Default Descuento Salud", "Numerica", "40"));
        const std::string grouping =
            rt::clip(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AgrDistribSalud"));
        if (grouping.empty()) return;
        const std::string aplica_ns = up_movement_distribution(LEERVSV(
            "Liq:Aplica_NS", 0, "Aplicar Parte No Salarial A Quelmaris", "Alfanumerica", ""));
        const std::string grouping_ns =
            rt::clip(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Agrup_Cpt_NS"));
        w.HORAS_RESTO = w.HORAS_TOTAL;
        w.VALOR_RESTO = w.VALOR_TOTAL;

        const std::string employee = EMP.EMPLEADO.clip();
        salary_base = O_BASELQ(grouping, employee, 0, GLO.WSUMAJU);
        non_salary_base = O_BASELQ(grouping_ns, employee, 0, GLO.WSUMAJU);
        // The total includes the concept's non-salary factor even when that part is not going to
        // be spread, and it must be ready before verTopeMax, which compares the cap with it.
        total_base = salary_base + TBC.FACTOR;
        w.VALOR = 0;
        verTopeMax();

        rt::OpenedHere mlq(MLQ);
        cycle(grouping, false);
        // The non-salary part is spread in proportion to each row's share of its base;
        // without a base there is nothing to weigh it by.
        if (aplica_ns == "S" && TBC.FACTOR > 0 && non_salary_base != 0) {
            w.distributed = 0;
            cycle(grouping_ns, true);
        }
        for (const auto& [cost_centre, share] : QNVNCCO) {
            w.HORAS = share.HORAS;
            w.VALOR = share.VALOR;
            w.REDONDEAR_FILA();
            w.CCOSTO = cost_centre;
            if (w.debugging())
                w.debug(" DISTRIBUIRSALUD ccosto " + cost_centre + " horas " +
                        num_movement_distribution(w.HORAS) + " valor " +
                        num_movement_distribution(w.VALOR));
            w.crea_mlq();
            // A share written is a distributed row, even when the non-salary pass found
            // none: the whole value must not be written again as the concept's one row.
            if (w.distributed == 0) w.distributed = 1;
            // What is subtracted is the row's figure after rounding, so the rounding differences
            // end up in the remainder.
            w.VALOR_RESTO -= w.VALOR;
            w.HORAS_RESTO -= w.HORAS;
        }
        // Mode "Q" ends here once some cost centre had a share. If none had, it goes on, and the
        // whole value is still written under the employee's own cost centre.
        if (mode == "Q" && !QNVNCCO.empty()) return;
        if (w.debugging())
            w.debug(" Le falta para distribuir " + num_movement_distribution(w.VALOR_RESTO));
        // A difference of 1 or less is taken as rounding and left unwritten. From a total of 40000
        // with rows of 25000 and 14000, the 1000 left becomes a row without hours under the
        // employee's cost centre. Shares that add up to more than the total leave a negative
        // remainder and add no row.
        if (w.VALOR_RESTO > 1.0) {
            w.HORAS = 0;
            w.VALOR = w.VALOR_RESTO;
            w.REDONDEAR_FILA();
            w.CCOSTO = EMP.CCOSTO.str();
            w.crea_mlq();
            w.distributed = 1;
        }
    }
};

// ---- Applying a template -------------------------------------------------------------------

void apply_template(GrabMvto& w) {
    const std::string kind = up_movement_distribution(DNOM.TIPO.str());
    const Item indexed = item_named(up_movement_distribution(DNOM.INDICETRC.str()));
    w.HORAS_RESTO = w.HORAS_TOTAL;
    w.VALOR_RESTO = w.VALOR_TOTAL;
    const std::size_t n = w.QDNOX.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TemplateShare& share = w.QDNOX[i];
        if (share.PORCENTAJE <= 0) continue;
        // Counted before the row is written, so a last share skipped for lack of value still marks
        // the concept as distributed.
        ++w.distributed;
        if (i + 1 == n) {
            // The last share takes what the others left, so the rows add up to the value.
            w.HORAS = w.HORAS_RESTO;
            w.VALOR = w.VALOR_RESTO;
            if (w.VALOR <= 0) continue;
        } else {
            // These shares are measured on the full totals, not on what is left, so their order
            // does not alter their amounts. For two halves of 1001, if rounding made the first
            // 501, the last would receive 500.
            w.HORAS = w.HORAS_TOTAL * share.PORCENTAJE / 100;
            w.VALOR = w.VALOR_TOTAL * share.PORCENTAJE / 100;
            w.REDONDEAR_FILA();
        }
        if (kind == "MULTIPLEESTEMP") {
            for (std::size_t k = 0; k < kShareItems; ++k) {
                if (!(DNOX.*kItems[k].share).blank()) w.*kItems[k].row = share.items[k];
            }
        } else if (indexed != nullptr) {
            // Just the item the template is indexed by changes; the row's other structure items
            // keep what they held before.
            w.*indexed = rt::clip(share.CODIGODIST);
        }
        if (w.debugging())
            w.debug(" Distribuir " + share.CODIGODIST + " porcentaje " +
                    num_movement_distribution(share.PORCENTAJE) + " horas " +
                    num_movement_distribution(w.HORAS) + " valor " +
                    num_movement_distribution(w.VALOR));
        w.crea_mlq();
        w.VALOR_RESTO -= w.VALOR;
        w.HORAS_RESTO -= w.HORAS;
    }
}

}  // namespace

// Can be called alone to learn which template would apply, but it also replaces the writer's queue
// and key and DNOM's buffer. An empty choice means that the search was not asked for or found
// nothing.
TemplateChoice check_template(GrabMvto& w) {
    w.CnsDNOM.clear();
    w.QDNOX.clear();
    std::string all = up_movement_distribution(cns_dnom.value());
    bool look = all == "S";
    // A general switch of "S" searches for each concept; blank or "N" leaves the decision to the
    // concept's own switch. Another value turns the search off without asking the concept.
    if (all.empty() || all == "N")
        look = line_switch(TBC.CONCEPTO.str(), LineSwitch::CnsDNOM) == "S";
    TemplateChoice choice;
    if (!look) return choice;
    rt::OpenedHere dnom(DNOM), dnox(DNOX);
    CargaDnom(w).run();
    if (w.CnsDNOM.empty()) return choice;
    choice.kind = up_movement_distribution(DNOM.TIPO.str());
    choice.index_word = up_movement_distribution(DNOM.INDICETRC.str());
    choice.code = DNOM.CODIGO.clip();
    choice.way = up_movement_distribution(DNOM.TPDISTRIBUYE.str());
    for (const TemplateShare& s : w.QDNOX) choice.share_codes.push_back(s.CODIGODIST);
    return choice;
}

// Reads whatever template DNOM's buffer holds, so it has a meaning only after check_template and
// before something else loads DNOM.
bool template_indexed_by_cost_centre() {
    return up_movement_distribution(DNOM.INDICETRC.str()) == "CCOSTO";
}

bool distribute_by_template(GrabMvto& w) {
    w.distributed = 0;
    // The returned choice is not needed here, because what follows works from the key, the queue
    // and the buffer that the call leaves behind.
    check_template(w);
    if (w.CnsDNOM.empty() || w.QDNOX.empty()) {
        DistribuirSalud(w).run();
    } else if (up_movement_distribution(DNOM.TPDISTRIBUYE.str()) != "IGUAL") {
        rt::OpenedHere dnox(DNOX);
        apply_template(w);
    }
    // False tells the caller that nothing was distributed. That is also the result for an "IGUAL"
    // template with shares, which is chosen but not applied here and does not fall back to the
    // health distribution.
    return w.distributed > 0;
}

}  // namespace movement
