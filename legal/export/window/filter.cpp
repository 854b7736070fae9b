// The export filter the window builds from its choices (the accounting month, the vouchers
// and day, the payroll periods, the classification range, the complement, the payment
// form, the policy's own filter), the payroll periods of the month, and the recompute step
// that shows the inputs that apply.
#include <string>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/posting/kernel.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace DEMLA {

namespace {

// Turns the window's choices into the condition text kept in TOSK::MOD.FILTRO and shows or hides
// the inputs that go with them. REFRESCA_VENTANA drives it: it reads the day switch, clears the
// description and calls ARMA_FILTRO, which takes the payroll periods from lista_nom and layers the
// other conditions on top. CARGA_PERIODOS refills the period queue and then refreshes.
// export_base_filter runs the same building steps without a user. The intermediate filters are
// members of the window, while the result, the description and the payroll period are shared
// globals, so building a filter also changes those.
std::string lit_filter(std::string_view v) {
    return FNSQLFMT(std::string(v));
}

// A row of the classification table: the label as compared, the field, the description's
// word with payroll periods and without them.
struct FilterClassification {
    const char* label;
    const char* field;
    const char* with_periods;
    const char* without_periods;
};

// Labels must be in capitals, because the lookup compares them with the upper-cased choice. NOMINA
// has no field of its own: ARMA_FILTRO compares type and class joined for it and never puts the
// empty field into a condition.
const FilterClassification kFilterClassifications[] = {
    {"AREA", "MCN:AREA", " AREA ", " AREA "},
    {"DEPARTAMENTO", "MCN:DPTO", " DEP ", " DEP "},
    {"CENTRO COSTO", "MCN:CCOSTO", " CCOSTO ", " CCOSTO "},
    {"UBICACION", "MCN:UBICACION", " UBIC ", " UBIC "},
    {"GRUPO", "MCN:GRUPO", " GRUPO ", " GRUPO "},
    {"SUBGRUPO", "MCN:SUBGRUPO", " SUBGRU ", " SUBGRUPO "},
    {"NOMINA", "", " NOMINA ", " NOM "},
    {"NIVEL", "MCN:NIVEL", " NIVEL ", " NIV "},
    {"PRODUCTO", "MCN:PRODUCTO", " PROY ", " PROY "},
    {"DIVISION", "MCN:DIVISION", " NIVEL ", " NIVEL "},
};

const FilterClassification* classification_filter(const std::string& kind) {
    const std::string k = rt::upper(rt::clip(kind));
    for (const FilterClassification& c : kFilterClassifications) {
        if (k == c.label) return &c;
    }
    // No match, as with "Periodo Contable", means that no DESDE to HASTA range applies.
    return nullptr;
}

// A setting that switches an input on: a number above 0 or a text that is not blank.
bool switched_on(const std::string& value) {
    const std::string v = rt::trim(value);
    if (v.empty()) return false;
    // A value made only of digits, points and signs is judged as a number, so 0 and -1 are off and
    // 2 is on. One other character makes it a text, and every such text is on, whatever it says.
    bool number = true;
    for (char c : v) {
        if ((c < '0' || c > '9') && c != '.' && c != '-' && c != '+') number = false;
    }
    return !number || rt::to_number(v) > 0;
}

// The day condition of a voucher filter, when its day switch is on and a day is given.
std::string day_part(const std::string& day_switch) {
    if (rt::upper(rt::clip(day_switch)) != "S") return {};
    const long day = static_cast<long>(rt::to_number(TOSK::MOD.DIAFILTRO.clip()));
    if (day <= 0) return {};
    // The day is compared as a two-digit literal, so 5 must become 05 to match.
    std::string two = std::to_string(day);
    if (two.size() < 2) two = "0" + two;
    return std::string(" AND ") + "MCN:DIA = " + lit_filter(two);
}

}  // namespace

bool setting_switched_on(const std::string& value) {
    return switched_on(value);
}

void WinPlanoMcn::lista_nom() {
    FILTRONOM.clear();
    // An empty queue leaves the list blank, which makes ARMA_FILTRO fall back to the single period
    // in the globals. The error of the failed read is cleared so that it does not linger.
    if (!GLO.QCN.get(1)) {
        rt::clear_error();
        return;
    }
    const QcnEntry& first = GLO.QCN.entries().front();
    // Each period becomes one literal of type, class, year, month and number, for example
    // NOEM20261201. The order must stay that of the joined columns in ARMA_FILTRO, or nothing
    // would match.
    FILTRONOM = lit_filter(first.TIPO_NOM.clip() + first.CLASE_NOM.clip() + first.ANO.clip() +
                           first.MES.clip() + first.PERIODO.clip());
    if (debug()) {
        trace_line(" En lista_nom glo:filtro " + TOSK::MOD.FILTRO.clip());
        trace_line(" En lista_nom LOC:FILTRONOM " + rt::clip(FILTRONOM));
        trace_line(" RECORDS(GLO:QCN) " + std::to_string(GLO.QCN.records()));
    }
    // Starts at the second entry because the first is already in the list. An entry with a blank
    // part is skipped, since its joined text would be too short to name a period.
    for (std::size_t i = 1; i < GLO.QCN.entries().size(); ++i) {
        const QcnEntry& e = GLO.QCN.entries()[i];
        if (e.TIPO_NOM.blank() || e.CLASE_NOM.blank() || e.ANO.blank() || e.MES.blank() ||
            e.PERIODO.blank())
            continue;
        FILTRONOM += "," + lit_filter(e.TIPO_NOM.clip() + e.CLASE_NOM.clip() + e.ANO.clip() +
                                      e.MES.clip() + e.PERIODO.clip());
    }
}

void WinPlanoMcn::ARMA_FILTRO() {
    if (debug()) trace_line(" **ARMA_FILTRO ");
    // The period list must be ready before the payroll condition below is written from it.
    if (TOSK::MOD.NOMINA != 0) lista_nom();
    const std::string period = "MCN:ANO = " + lit_filter(TOSK::MOD.ANO_A.clip()) + " AND " +
                               "MCN:MES = " + lit_filter(TOSK::MOD.MES_M.clip());
    // Three forms from wide to narrow, each rebuilt from the month: the month alone, one voucher,
    // or a voucher range. An upper voucher without a lower one has no effect.
    FILTROMCN = period;
    const std::string voucher = TOSK::MOD.COMPROBANTE.clip();
    if (!voucher.empty()) {
        FILTROMCN =
            period + " AND " + "MCN:COMPROBANTE = " + lit_filter(voucher) + day_part(DiaFiltro);
    }
    if (!TOSK::MOD.COMPROB_H.clip().empty() && !voucher.empty()) {
        FILTROMCN = period + " AND " + "MCN:COMPROBANTE >= " + lit_filter(voucher) + " AND " +
                    "MCN:COMPROBANTE <= " + lit_filter(TOSK::MOD.COMPROB_H.clip()) +
                    day_part(DiaFiltro);
    }
    // Kept before any payroll condition is added; the classification ranges without payroll start
    // from this copy.
    FILTROBASE = rt::clip(FILTROMCN);
    FILTRONOMINA = " MCN:TIPO_NOM = " + lit_filter(GLO.TIPO_NOM.clip()) + " AND " +
                   " MCN:CLASE_NOM  = " + lit_filter(GLO.CLASE_NOM.clip()) + " AND " +
                   " MCN:ANO_N = " + lit_filter(GLO.ANO.clip()) + " AND " +
                   " MCN:MES_N = " + lit_filter(GLO.MES.clip()) + " AND " +
                   " MCN:PERIODO_N = " + lit_filter(GLO.PRD.clip()) + " AND " + rt::clip(FILTROMCN);
    const std::string join = GLO.DRIVERPEGAR.str();
    // With listed periods, the five separate comparisons give way to one IN over the joined
    // columns, so several periods can be chosen at once. The driver's own joining operator is used
    // because it differs between databases.
    if (!rt::clip(FILTRONOM).empty()) {
        FILTRONOMINA = " MCN:TIPO_NOM " + join + " MCN:CLASE_NOM " + join + " MCN:ANO_N " + join +
                       " MCN:MES_N " + join + " MCN:PERIODO_N IN ( " + rt::clip(FILTRONOM) +
                       ") AND " + rt::clip(FILTROMCN);
    }
    const bool by_payroll = TOSK::MOD.NOMINA != 0;
    if (by_payroll) {
        FILTROMCN = rt::clip(FILTRONOMINA);
    } else {
        // Without payroll periods the globals are emptied, so that no earlier choice stays behind
        // for code that reads them later, such as the batch keys.
        GLO.TIPO_NOM = "";
        GLO.CLASE_NOM = "";
        GLO.ANO = "";
        GLO.MES = "";
        GLO.PRD = "";
    }
    if (const FilterClassification* c = classification_filter(EXPORTAR)) {
        const std::string from = TOSK::MOD.DESDE.clip();
        const std::string periods = GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str();
        if (std::string(c->label) == "NOMINA") {
            if (by_payroll) {
                // The listed periods already name type and class, so DESDE and HASTA do not narrow
                // the rows here; DESDE only appears in the description.
                FILTROMCN = rt::clip(FILTRONOMINA);
                TOSK::MOD.DESC_EXP = periods + " NOMINA " + from;
            } else {
                // Type and class are compared as one joined value, both ends included, so DESDE
                // and HASTA must hold them joined in that order.
                FILTROMCN = "MCN:TIPO_NOM " + rt::clip(join) +
                            " MCN:CLASE_NOM >=  " + lit_filter(TOSK::MOD.DESDE.clip()) + " AND " +
                            "MCN:TIPO_NOM " + rt::clip(join) +
                            " MCN:CLASE_NOM <= " + lit_filter(TOSK::MOD.HASTA.clip()) + " AND " +
                            rt::clip(FILTROBASE);
                TOSK::MOD.DESC_EXP = " NOM " + from;
            }
        } else {
            // Both ends are included. AREA from 10 to 20 keeps areas 10 and 20 as well, and the
            // description becomes " AREA 10", preceded by year, month and period when payroll
            // periods are used.
            const std::string range = std::string(c->field) +
                                      " >= " + lit_filter(TOSK::MOD.DESDE.clip()) + " AND " +
                                      c->field + " <= " + lit_filter(TOSK::MOD.HASTA.clip());
            if (by_payroll) {
                FILTROMCN = range + " AND " + rt::clip(FILTRONOMINA);
                TOSK::MOD.DESC_EXP = periods + c->with_periods + from;
            } else {
                FILTROMCN = range + " AND " + rt::clip(FILTROBASE);
                TOSK::MOD.DESC_EXP = c->without_periods + from;
            }
        }
    }
    std::string filter = rt::clip(FILTROMCN);
    const std::string complement = rt::upper(rt::clip(Complem_filtro));
    // The complement belongs to one configured voucher and is added only when the lower voucher is
    // that one, ignoring case. It goes in fully upper-cased, quoted values included.
    if (!voucher.empty() && rt::upper(voucher) == rt::upper(rt::clip(CbteCom_filtro)) &&
        !complement.empty()) {
        filter = rt::clip(filter) + " AND " + complement;
    }
    if (!rt::upper(rt::clip(FORMAPAGO)).empty()) {
        filter = rt::clip(filter) + " AND MCN:FORMAPAGO = " + lit_filter(FORMAPAGO);
    }
    if (!multiple() && !rt::clip(FILTROPLT).empty()) {
        filter = rt::clip(filter) + " AND " + rt::clip(FILTROPLT);
    }
    // A filter the module's text cannot hold whole is refused at the run, never cut.
    filter_too_long = rt::char_count(filter) > kFilterWidth;
    TOSK::MOD.FILTRO = filter_too_long ? std::string() : filter;
    if (view != nullptr) view->Display();
}

void WinPlanoMcn::CARGA_PERIODOS() {
    // The queue is emptied first so that periods of another month cannot remain if the load fails
    // or finds none.
    GLO.QCN.free();
    if (!posting::register_month_periods(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip())) {
        rt::stop(rt::error_text() + " NOM " + rt::driver_message());
        return;
    }
    if (GLO.QCN.records() == 0) {
        rt::notice(TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank()
                       ? std::string("Indique primero el periodo contable")
                       : "El mes contable " + TOSK::MOD.ANO_A.clip() + "/" +
                             TOSK::MOD.MES_M.clip() + " no tiene periodos de nómina",
                   "Revise", rt::Icon::Exclamation);
    }
    // This also runs after the notice of an empty month, so the shown filter matches the emptied
    // queue.
    REFRESCA_VENTANA();
}

void WinPlanoMcn::BLOQUEA_FILTROS() {
    if (view == nullptr) return;
    for (const char* n : {"?glo:filtro", "?GLO:ORDEN", "?GLO:RPMTO"}) {
        if (rt::Control* c = view->control(n)) c->read_only = true;
    }
}

void WinPlanoMcn::read_day_switch() {
    // The switch is kept per voucher: for voucher NOM the setting is Tosk:DiaFiltroNOM. Without a
    // voucher there is no name to look up, and the switch, the inputs and the days stay as they
    // are.
    if (TOSK::MOD.COMPROBANTE.clip().empty()) return;
    DiaFiltro =
        rt::fit_at_most(setting("Tosk:DiaFiltro" + TOSK::MOD.COMPROBANTE.clip(),
                                "Filtra para Un comprobante por Dia Dato = S", "Alfanumerica", ""),
                        2);
    const bool on = rt::upper(rt::clip(DiaFiltro)) == "S";
    for (const char* n : {"?Prompt:DIAFILTRO", "?glo:diafiltro", "?glo:diafiltroH"}) show(n, on);
    if (!on) {
        // 0 is the value that day_part and the batch keys read as no day, so a day typed for
        // another voucher cannot slip into this one's filter.
        TOSK::MOD.DIAFILTRO = "0";
        TOSK::MOD.DIAFILTROH = "0";
    }
}

std::string export_base_filter(const std::string& kind, const std::string& payment_form,
                               bool& too_long) {
    WinPlanoMcn w;
    w.unattended = true;
    // The initial parameters are loaded before the kind and payment form are assigned, so the
    // caller's arguments have the last word. An empty kind becomes a name outside the
    // classification table and so brings no range.
    w.PARAMETROS_INICIALES();
    w.EXPORTAR = kind.empty() ? std::string("Periodo Contable") : kind;
    w.FORMAPAGO = payment_form;
    w.read_day_switch();
    const std::uint8_t by_payroll = TOSK::MOD.NOMINA;
    // Payroll is switched off only while the filter is built, and the choice is put back
    // afterwards. The payroll globals that ARMA_FILTRO empties are not restored, and FILTRO and
    // DESC_EXP keep the new values.
    TOSK::MOD.NOMINA = 0;
    TOSK::MOD.DESC_EXP = "";
    w.ARMA_FILTRO();
    TOSK::MOD.NOMINA = by_payroll;
    too_long = w.filter_too_long;
    return TOSK::MOD.FILTRO.clip();
}

void WinPlanoMcn::REFRESCA_VENTANA() {
    BLOQUEA_FILTROS();
    for (const char* n : {"?Prompt:CBANTE", "?glo:cbante"}) show(n, switched_on(Comprobante));
    for (const char* n : {"?Prompt:COMPROBANTE", "?glo:comprobante", "?CallLookup:5"})
        show(n, switched_on(ExpCbanteFil));
    // Must come before ARMA_FILTRO, which uses both the switch and the day that this call may
    // reset.
    read_day_switch();
    if (view != nullptr) view->disable("?Tab:Periodos", TOSK::MOD.NOMINA == 0);
    const bool range = classification_filter(EXPORTAR) != nullptr;
    for (const char* n :
         {"?Prompt:DESDE", "?glo:desde", "?Button7", "?Prompt:HASTA", "?glo:hasta", "?Button8"})
        show(n, range);
    // ARMA_FILTRO writes a description only for a classification, so without this the text of an
    // earlier choice would remain.
    TOSK::MOD.DESC_EXP = "";
    VERIFICA_LISTO();
    ARMA_FILTRO();
    for (const char* n : {"?Group:Lotes", "?GLOA:Lote1", "?GLOA:Lote2"}) show(n, NATIVA == 2);
    show("?GLO:VSVPORNOM", NATIVA == 2 && rt::upper(rt::clip(VsvPorNom)) == "S");
    show("?Tab:Campos", rt::upper(rt::clip(MnjCampPantalla)) == "S");
}

void WinPlanoMcn::field_rules() {
    const std::string fpg = rt::upper(rt::clip(Filtro_FPG));
    for (const char* n : {"?Prompt:FORMAPAGO", "?LOC:FORMAPAGO", "?CallLookup:2"})
        show(n, fpg == "S");
    for (const char* n : {"?Prompt:F_CIERRECT", "?GLO:F_CIERRECT", "?Button14"})
        show(n, rt::clip(MnjFCierre) == "S");
    const bool rates = rt::clip(MnjTasas) == "S";
    for (const char* n :
         {"?Prompt:TASA_CIERR", "?GLO:TASA_CIERR", "?Prompt:TASA_PROM", "?GLO:TASA_PROM"})
        show(n, rates);
    // Required follows shown: a hidden input that stayed required would ask for a value the user
    // cannot enter.
    require("?GLO:TASA_CIERR", rates);
    require("?GLO:TASA_PROM", rates);
    // Here any text that is not blank shows the upper voucher, while the switches above need an S.
    const bool upper_voucher = !rt::clip(Comprob_H).empty();
    for (const char* n : {"?Prompt:COMPROB_H", "?GLO:COMPROB_H", "?CallLookup:4"})
        show(n, upper_voucher);
    require("?GLO:COMPROB_H", upper_voucher);
}

}  // namespace DEMLA
