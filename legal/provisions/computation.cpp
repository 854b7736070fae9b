// The provision posting's computation per parameter: which employees a parameter provisions,
// the base and value of each movement line of its base concepts, the bases gathered by cost
// centre, department or distribution key for the account patterns, and the account
// substitution of a line.
#include <algorithm>
#include <cctype>
#include <string>

#include "common/conceptvars.h"
#include "common/contributor_type.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/ccu.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "legal/posting/kernel.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::up;
namespace {

// The account texts that stand for a grouping instead of a real account. The comparison is
// case-sensitive, so PAGOSMLQ, CONCEPTOS and MvtliqPRV pass PPR.CUENTA through up() first.
bool is_pattern(const std::string& account) {
    return account == "%CCO%" || account == "%CPT%" || account == "%DPT%" || account == "%CCOUB%" ||
           account == "%PINI%";
}

}  // namespace

// Reads the rule in CCU's buffer, so the caller restores the rule's snapshot before asking. A rule
// whose TP_FTE is not "L", or a run that is neither "V" nor "P", posts nothing.
bool PrvCcoSm::rule_posts() const {
    // The stored rules of the run's family: provision rules ("S") in a provisions run,
    // contribution rules ("P") in a contributions run.
    if (CCU.TP_FTE.str() != "L") return false;
    if (GLO.TIPPRV.str() == "V") return CCU.IDF_PRV.str() == "S";
    if (GLO.TIPPRV.str() == "P") return CCU.IDF_PRV.str() == "P";
    return false;
}

void PrvCcoSm::QPPR_() {
    for (const rt::RecordSnapshot& entry : QPPR) {
        PPR.restore(entry);
        // The snapshot serves just to recover the key: the buffer is cleared and the parameter
        // read again by CNSPPR. One that is not found is traced and skipped, and the run goes on
        // with the next.
        const std::int32_t id = PPR.CNSPPR;
        PPR.clear();
        PPR.CNSPPR = id;
        {
            rt::OpenedHere p(PPR);
            if (!PPR.get(PPR.PPRLLAVE0)) {
                dbg(" PPR no encontrado CNSPPR " + std::to_string(id));
                rt::clear_error();
                continue;
            }
        }
        TOSK::MOD.NMBTRB = PPR.TIPO.clip() + PPR.CODIGO.clip() + " " + PPR.DESCRIPCION.clip();
        Valor = 0;
        Valor_T = 0;
        // AGRUPA_TRA works in two directions. With EXCLUYE_OGR other than 1 the parameter is for
        // the group's members and goes through Agrup_Tra; with 1 it goes to GENERAL, which turns
        // the members away. A blank group goes to GENERAL too.
        if (!PPR.AGRUPA_TRA.clip().empty() && rt::to_number(PPR.EXCLUYE_OGR.str()) != 1) {
            Agrup_Tra();
        } else {
            GENERAL();
        }
    }
}

// Membership needs all three parts to match: employee, group and the parameter's DATO. The search
// holds only while QOGR is sorted by ogr_order and its texts are in the same form up() gives the
// three parts here.
bool PrvCcoSm::in_group() const {
    const std::string e = up(EMP.EMPLEADO.str()), g = up(PPR.AGRUPA_TRA.str()),
                      d = up(PPR.DATO.str());
    // The groups are kept in their key's order: a search, not a walk along every member.
    return std::binary_search(QOGR.begin(), QOGR.end(), OgrEntry{e, g, d}, ogr_order);
}

namespace {
void read_payroll_type() {
    TNM.clear();
    TNM.TIPO_NOM = EMP.TIPO_NOM.str();
    rt::OpenedHere t(TNM);
    // An employee whose payroll type is not in TNM goes on with a blank record, so the values of
    // the previous employee's type are not left in the buffer.
    if (!TNM.get(TNM.TNMLLAVE)) TNM.clear();
    rt::clear_error();
}
}  // namespace

void PrvCcoSm::Agrup_Tra() {
    if (!in_group()) {
        dbg(" BUSCANDO OGR, AGRUPACION " + up(EMP.EMPLEADO.str()) + " " + up(PPR.AGRUPA_TRA.str()) +
            " " + up(PPR.DATO.str()) + " ERROR no encontrado");
        return;
    }
    Fact = O_FACTOR(EMP.JORNADA.clip());
    read_payroll_type();
    PROVISION_ESPECIAL();
    if (SEGUIR != 0) PAGOSMLQ();
}

// The route for a parameter not restricted to a group's members. The filters run from payroll type
// and class, to family fund, to group exclusion. Unlike Agrup_Tra it also calls PRIMA_ESP before
// the SEGUIR test that decides whether the movement lines are processed.
void PrvCcoSm::GENERAL() {
    if (up(opt("Demla:PrvFilNom")) == "S" &&
        EMP.TIPO_NOM.clip() + EMP.CLASE_NOM.clip() != GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip())
        return;
    // The fund filter applies when INDCCF is 1 and the parameter names a fund; with a blank
    // CDG_CCF employees of every fund pass.
    if (PPR.INDCCF == 1 && !PPR.CDG_CCF.clip().empty() && EMP.CDG_CCF.clip() != PPR.CDG_CCF.clip())
        return;
    Fact = O_FACTOR(EMP.JORNADA.clip());
    read_payroll_type();
    if (rt::to_number(PPR.EXCLUYE_OGR.str()) == 1 && in_group()) return;
    PROVISION_ESPECIAL();
    PRIMA_ESP();
    if (SEGUIR != 0) PAGOSMLQ();
}

// SENA and ICBF are owed only for a worker who earns ten minimum wages or more in the month
// (art. 114-1 ET), an integral salary always; the month's base is the parameter's grouping.
bool PrvCcoSm::exonerated_of_sena_and_icbf(bool is_integral) const {
    if (up(PPR.GEN_TCOT.str()) != "S") return false;
    // PAGOSMLQ compares two clipped texts, so a blank REL_SALIN matches a blank REL_LABORAL.
    // Asking for a configured REL_SALIN keeps that match from counting as an integral salary here.
    if (is_integral && !VSY.REL_SALIN.clip().empty()) return false;
    const std::string grouping = up(PPR.AGRUPA_SU.str());
    // Sums the raw line values of the grouping's concepts, without the PORCENT and SIGNO that
    // MvtliqPRV applies. A concept listed twice in the grouping counts twice.
    double month_base = 0;
    for (const CadEntry& cad : QCADL) {
        if (up(cad.AGRUPACION) != grouping) continue;
        for (const MovLine& m : QLMLQL) {
            if (m.CONCEPTO == rt::clip(cad.CONCEPTO)) month_base += m.VALOR;
        }
    }
    // The limit itself is not exonerated: with TOPECREE at 1000, a base of 999 is and 1000 is not.
    // A TOPECREE of zero or less turns the exoneration off.
    return TOPECREE > 0 && month_base < TOPECREE;
}

// Runs the eligibility tests first, then walks the base concepts, and lastly posts the gathered
// totals. Plain and stored-rule accounts have no final step here, because their lines are handled
// one by one under CONCEPTOS; the patterns wait for the totals and go out through SUST_CTA.
void PrvCcoSm::PAGOSMLQ() {
    const std::string integral = PPR.GEN_RSI.str();
    const bool is_integral = VSY.REL_SALIN.clip() == EMP.REL_LABORAL.clip();
    // GEN_RSI "I" keeps the parameter for integral salaries and "E" for the rest; another value
    // admits both.
    if (integral == "I" && !is_integral) return;
    if (integral == "E" && is_integral) return;
    // The school-stage apprentice earns no benefits and pays no family fund.
    if (!contributions::contributor_type_owed(EMP.TIPO_COTIZANTE.str(), PPR.GEN_TCOT.str())) {
        dbg(" Concepto no Liquidado  por el tipo de cotizante " + EMP.TIPO_COTIZANTE.clip());
        return;
    }
    if (exonerated_of_sena_and_icbf(is_integral)) {
        dbg(" Concepto no Liquidado  por exoneración de SENA e ICBF " + EMP.EMPLEADO.clip());
        return;
    }
    const std::string npag = rt::clip(VARCPTGEN(PPR.CODIGO.clip(), "No", "No", "PrvCCo:Npag"));
    if (!npag.empty() && rt::upper(npag.substr(0, 1)) == "S") {
        dbg(" Concepto no Liquidado  por MLQ " + npag);
        return;
    }
    if (QLMLQL.empty()) return;
    fuente = "MLQ";
    // The three queues and Valor_T belong to one parameter and employee. They are emptied here so
    // that totals from the previous pass are not added to this one.
    QCCO.clear();
    QDPT.clear();
    QDISTRB.clear();
    Valor_T = 0;
    const std::string grouping = up(PPR.AGRUPA_SU.str());
    for (const CadEntry& cad : QCADL) {
        if (up(cad.AGRUPACION) == grouping) CONCEPTOS(cad);
    }
    TOPE_PRDPRV();
    const std::string account = up(PPR.CUENTA.str());
    if (account == "%CPT%") {
        // "%CPT%" posts one total with no breakdown, so current_base is null. A total of zero is
        // dropped unless Demla:GenPrvPasNeg is "S".
        if (up(opt("Demla:GenPrvPasNeg")) != "S" && Valor_T == 0) return;
        current_base = nullptr;
        SUST_CTA();
        return;
    }
    std::vector<BaseEntry>* queue = nullptr;
    if (account == "%CCO%" || account == "%CCOUB%") queue = &QCCO;
    if (account == "%DPT%") queue = &QDPT;
    if (account == "%PINI%") queue = &QDISTRB;
    if (!queue) return;
    for (const BaseEntry& b : *queue) {
        // Valor_T held the total of all the lines until here; now it takes one entry's base, and
        // TOPE_PRDPRV runs again for that entry before it is posted. current_base points into the
        // queue, so nothing may be inserted in the queue during this loop.
        Valor_T = b.BASE;
        TOPE_PRDPRV();
        NROINTERNO = b.NROINTERNO;
        F_RETIRO = b.F_RETIRO;
        current_base = &b;
        SUST_CTA();
    }
    current_base = nullptr;
}

// The parameter's account picks the route: blank uses the concept's stored rules in CCU, a pattern
// gathers totals through suma_mlq, and any other text is taken as the account itself.
void PrvCcoSm::CONCEPTOS(const CadEntry& cad) {
    const std::string account = up(PPR.CUENTA.str());
    if (account.empty()) {
        CUENTAS_CCU(cad);
    } else if (is_pattern(account)) {
        suma_mlq(cad);
    } else {
        CuentaPPR(cad);
    }
}

std::vector<rt::RecordSnapshot> PrvCcoSm::stored_rules(const std::string& concept_code) {
    // The rules do not change during the run: each concept's are read once.
    auto known = rules_read.find(concept_code);
    // The cache is keyed by concept alone, so TpCbte and COMPROBANTE_FILTRO must stay the same
    // while it is in use.
    if (known != rules_read.end()) return known->second;
    std::string sql = "SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(concept_code);
    if (TpCbte == "F" || TpCbte == "P")
        sql += " AND  CCU.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    sql += "  ORDER BY CCU.CUENTA";
    std::vector<rt::RecordSnapshot> rules;
    rt::OpenedHere c(CCU);
    CCU.send_sql(sql);
    // A failed query returns an empty list without storing it, so the next call for the concept
    // asks again. A concept with no rules is stored as empty and is not asked for again.
    if (ERROR_SQL(sql)) return rules;
    while (CCU.next()) rules.push_back(CCU.snapshot());
    rt::clear_error();
    rules_read.emplace(concept_code, rules);
    return rules;
}

void PrvCcoSm::CUENTAS_CCU(const CadEntry& cad) {
    for (const rt::RecordSnapshot& r : stored_rules(cad.CONCEPTO)) {
        // MvtliqPRV takes the concept, side, third party and cost centre origin from CCU's buffer,
        // so each rule has to be restored before rule_posts and the posting.
        CCU.restore(r);
        Cuenta = CCU.CUENTA.clip();
        if (!rule_posts()) continue;
        Difer = 0;
        MvtliqPRV(cad);
    }
}

void PrvCcoSm::suma_mlq(const CadEntry& cad) {
    // A pattern has no stored rule, so one is built in CCU from the parameter's own side and third
    // party. Clearing first keeps fields of an earlier rule, such as IND_CCO or ESTRUCTURA, from
    // steering the cost centre.
    CCU.clear();
    Cuenta.clear();
    CCU.CONCEPTO = cad.CONCEPTO;
    CCU.TIPO = PPR.TIPO_TR.str();
    CCU.NIT = PPR.TERCERO.str();
    CCU.IND_TERCERO = PPR.TERCERO.clip().empty() ? "" : "P";
    // Difer at 1 makes MvtliqPRV skip PAR_SUST, as there is no account yet to substitute. It goes
    // back to 0 for the callers that follow.
    Difer = 1;
    MvtliqPRV(cad);
    Difer = 0;
}

// Walks the employee's movement lines for the concept in CCU's buffer. For each it settles cost
// centre, account and value, then adds it to a queue, posts it, or both totals and posts according
// to the parameter's account. Cuenta, CCosto, Codigo, WVALOR and Vlr_Cta are members that the
// called methods read, so they must be set before those calls.
void PrvCcoSm::MvtliqPRV(const CadEntry& cad) {
    const std::string account = up(PPR.CUENTA.str());
    const bool pattern = is_pattern(account);
    for (const MovLine& m : QLMLQL) {
        if (m.CONCEPTO != CCU.CONCEPTO.clip()) continue;
        // CCU.CONCEPTO is also the loop's filter, and a monthly run may replace it below. Each
        // exit after that point puts it back; otherwise the next line would be compared with the
        // basic-salary concept and skipped.
        const std::string kept_concept = CCU.CONCEPTO.str();
        // BUSCAREST and distribution_key read fields from MLQ's buffer, so the line's record has
        // to be there before they run.
        MLQ.restore(m.MLQ);
        CCosto = m.CCOSTO;
        BUSCAREST(m);
        if (account == "%DPT%") {
            CCosto = m.DPTO;
            CAMPOEMP = EMP.DPTO.clip();
            CAMPOMLQ = m.DPTO;
        } else if (account == "%CPT%" || account == "%CCO%" || account == "%CCOUB%") {
            CAMPOEMP = EMP.CCOSTO.clip();
            CAMPOMLQ = m.CCOSTO;
        }
        // IND_CCO chooses the centre: none, the employee's, the movement's or the rule's own. With
        // another value CCosto stays as set above, the line's department for "%DPT%" and its cost
        // centre otherwise.
        const std::string where = up(CCU.IND_CCO.str());
        if (where == "NO") {
            CCosto.clear();
        } else if (where == "EMPLEADO") {
            CCosto = CAMPOEMP;
        } else if (where == "MOVIMIENTO") {
            CCosto = CAMPOMLQ;
        } else if (where == "PARTICULAR") {
            CCosto = CCU.CCOSTO.clip();
        }
        if (!PPR.GRUPO.clip().empty()) {
            rt::OpenedHere c(CCO);
            CCO.clear();
            CCO.CCOSTO = CCosto;
            if (!CCO.get(CCO.CCOLLAVE)) {
                // A cost centre outside CCO ends the rule: the later lines are not provisioned.
                CCO.clear();
                rt::clear_error();
                return;
            }
            if (CCO.GRUPO.clip() != PPR.GRUPO.clip()) continue;
        }
        Codigo = m.CONCEPTO;
        if (account.empty()) {
            Cuenta = CCU.CUENTA.clip();
        } else if (pattern) {
            Cuenta.clear();
        } else {
            Cuenta = PPR.CUENTA.clip();
            // A monthly run posts a plain account under the basic-salary concept, or the
            // integral salary's for an employee of that relation.
            if (up(TIPPROC) == "M") {
                CCU.CONCEPTO = VSY.REL_SALIN.clip() == EMP.REL_LABORAL.clip()
                                   ? VSY.CPTO_PAG_SI.clip()
                                   : VSY.CPTO_BAS.clip();
            }
        }
        double line_value = m.VALOR;
        NROINTERNO = m.NROINTERNO;
        F_RETIRO = m.F_RETIRO;
        if (Difer == 0) {
            // The value goes through the shared VlrCta around PAR_SUST, so a change made to it
            // during the substitution reaches the provision.
            TOSK::MOD.VlrCta = line_value;
            PAR_SUST();
            line_value = TOSK::MOD.VlrCta;
        }
        // The test looks at the line's original value, not the one that came back from the
        // substitution. With TOSK:PrvProcAJE at "S" lines of zero go on as well.
        if (up(opt("TOSK:PrvProcAJE")) != "S" && m.VALOR == 0) {
            CCU.CONCEPTO = kept_concept;
            continue;
        }
        // PORCENT is the concept's share of the base and PORC_SU the provision's rate. A line of
        // 1,000,000 with PORCENT 50 and SIGNO "-" gives a base of -500,000; at a PORC_SU of 8.33
        // and no REDONDEO, -41,650 goes to the rounding.
        WVALOR = line_value * cad.PORCENT / 100;
        if (cad.SIGNO == "-") WVALOR = -WVALOR;
        Vlr_Cta = rt::round_to(WVALOR * PPR.PORC_SU / 100 - REDONDEO, 1);
        vlrbase = WVALOR;
        Valor += Vlr_Cta;
        Valor_T += WVALOR;
        if (account == "%CCO%" || account == "%CCOUB%") TOTALQCCO(m);
        if (account == "%DPT%") TOTALQDPT(m);
        if (account == "%PINI%") TOTALQDISTRB(m);
        // PAR_SUST can change NROINTERNO through BUSCA_AJE, so the line's own number is put back
        // before posting.
        NROINTERNO = m.NROINTERNO;
        F_RETIRO = m.F_RETIRO;
        // Under a pattern the account is blank and the line ends here, already added to its queue;
        // PAGOSMLQ posts the totals later.
        if (Cuenta.empty()) {
            CCU.CONCEPTO = kept_concept;
            continue;
        }
        Cuenta = rt::clip(Cuenta) + PPR.SUFIJO.clip();
        Tipo = CCU.TIPO.clip();
        const std::string mode = up(TIPPROC);
        auto post = [&] {
            if (mode == "M") {
                CREA_CPBTE_QMCNN_sm();
            } else if (mode == "P") {
                CREA_CPBTE();
            }
        };
        post();
        if (!PPR.CTA_CRZ.clip().empty()) {
            // The counter entry on the parameter's side and third party; the rule's own are
            // put back for the later lines.
            const std::string side = CCU.TIPO.str(), nit = CCU.NIT.str(),
                              kind = CCU.IND_TERCERO.str();
            Cuenta = PPR.CTA_CRZ.clip();
            CCU.TIPO = PPR.TIPO_TR.str();
            CCU.NIT = PPR.TERCERO.str();
            // Tipo takes the side opposite to TIPO_TR: "D" gives "C", and anything else gives "D".
            // CCU.TIPO keeps TIPO_TR itself. Cuenta and Tipo need no restoring, since the next
            // line sets both before it posts.
            Tipo = PPR.TIPO_TR.str() == "D" ? "C" : "D";
            CCU.IND_TERCERO = PPR.TERCERO.clip().empty() ? "" : "P";
            post();
            CCU.TIPO = side;
            CCU.NIT = nit;
            CCU.IND_TERCERO = kind;
        }
        CCU.CONCEPTO = kept_concept;
    }
}

// Replaces the employee and movement values with the fields that the rule's ESTRUCTURA names.
// MvtliqPRV calls it before its own account cases, so for "%DPT%", "%CPT%", "%CCO%" and "%CCOUB%"
// those cases win.
void PrvCcoSm::BUSCAREST(const MovLine&) {
    const posting::StructureLevel* level = posting::structure_level(CCU.ESTRUCTURA.str());
    if (!level) return;
    CAMPOEMP = rt::clip(EMP.field_text(level->employee_field));
    CAMPOMLQ = rt::clip(MLQ.field_text(level->movement_field));
}

namespace {
template <class Key>
PrvCcoSm::BaseEntry& find_or_insert(std::vector<PrvCcoSm::BaseEntry>& q, const std::string& key,
                                    bool& inserted) {
    // The queue stays sorted by KEY, which the binary search depends on. An insertion can move the
    // entries, so the returned reference is good until the next one.
    auto at = std::lower_bound(
        q.begin(), q.end(), key,
        [](const PrvCcoSm::BaseEntry& a, const std::string& k) { return a.KEY < k; });
    inserted = at == q.end() || at->KEY != key;
    if (inserted) {
        at = q.insert(at, PrvCcoSm::BaseEntry{});
        at->KEY = key;
    }
    return *at;
}
}  // namespace

void PrvCcoSm::TOTALQCCO(const MovLine& m) {
    // Without the separator, centre "10" with location "11" and centre "101" with location "1"
    // would both give "1011" and be added together.
    const bool by_location = up(PPR.CUENTA.str()) == "%CCOUB%";
    // The key: the cost centre, then the location (a separator no code holds).
    const std::string key = by_location ? CCosto + '\x01' + m.UBICACION : CCosto;
    bool inserted = false;
    BaseEntry& b = find_or_insert<std::string>(QCCO, key, inserted);
    // The descriptive fields come from the first line that opens the entry; later lines add just
    // to the amounts. Under "%CCO%" the location, NROINTERNO and F_RETIRO are therefore those of
    // that first line.
    if (inserted) {
        b.CCOSTO = CCosto;
        b.UBICACION = m.UBICACION;
        b.NROINTERNO = m.NROINTERNO;
        b.F_RETIRO = m.F_RETIRO;
    }
    b.BASE += WVALOR;
    b.VALOR += Vlr_Cta;
}

void PrvCcoSm::TOTALQDPT(const MovLine& m) {
    bool inserted = false;
    BaseEntry& b = find_or_insert<std::string>(QDPT, CCosto, inserted);
    if (inserted) {
        b.DPTO = CCosto;
        b.NROINTERNO = m.NROINTERNO;
        b.F_RETIRO = m.F_RETIRO;
    }
    b.BASE += WVALOR;
    b.VALOR += Vlr_Cta;
}

std::string PrvCcoSm::distribution_key() const {
    // The expression names MLQ fields joined by "&": each is read from MLQ's buffer,
    // clipped. Anything else gives an empty key and one trace line.
    const std::string expression = rt::clip(INIDISTRIBUIR);
    std::string key;
    std::size_t i = 0;
    // Names and "&" must alternate, starting with a name. With EMPLEADO "E7" and N_PRESTAMO "45",
    // "mlq:empleado & MLQ:N_PRESTAMO" gives "E745".
    bool expect_name = true;
    auto fail = [&](const std::string& why) {
        trace_line(" ERROR Loc:IniDistribuir " + expression + " Error 1 -- " + why);
        return std::string();
    };
    while (i < expression.size()) {
        const char c = expression[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (expect_name) {
            std::size_t j = i;
            while (j < expression.size() &&
                   (std::isalnum(static_cast<unsigned char>(expression[j])) ||
                    expression[j] == '_' || expression[j] == ':'))
                ++j;
            const std::string name = rt::upper(expression.substr(i, j - i));
            if (name.size() < 5 || name.compare(0, 4, "MLQ:") != 0)
                return fail("se esperaba un campo MLQ: en " + std::to_string(i + 1));
            const rt::Field* f = MLQ.field(name.substr(4));
            if (!f) return fail("campo desconocido " + name);
            key += rt::clip(MLQ.field_text(*f));
            i = j;
            expect_name = false;
        } else {
            if (c != '&') return fail("se esperaba & en " + std::to_string(i + 1));
            ++i;
            expect_name = true;
        }
    }
    // Still expecting a name at the end means a blank expression or one that finishes in "&".
    if (expect_name) return fail("expresion incompleta");
    return key;
}

// Gives the line's hours when Tosk:MLQDistrbCPT is "S" and its concept is in QCCAD, and zero
// otherwise. TOTALQDISTRB adds the result without a test of its own.
double PrvCcoSm::BUSCA_QCCAD(const MovLine& m) const {
    if (up(opt("Tosk:MLQDistrbCPT")) != "S") return 0;
    for (const CadEntry& c : QCCAD) {
        if (c.CONCEPTO == m.CONCEPTO) return m.HORAS;
    }
    return 0;
}

void PrvCcoSm::TOTALQDISTRB(const MovLine& m) {
    std::string key = rt::clip(distribution_key());
    // Keys that agree in their first 255 characters share one entry. An empty key is valid too:
    // lines whose expression failed gather under it.
    if (key.size() > 255) key.resize(255);
    bool inserted = false;
    BaseEntry& b = find_or_insert<std::string>(QDISTRB, key, inserted);
    if (inserted) {
        b.NROINTERNO = rt::clip(m.NROINTERNO);
        b.F_RETIRO = m.F_RETIRO;
        b.CCOSTO = m.CCOSTO;
        b.UBICACION = m.UBICACION;
        b.DPTO = m.DPTO;
        b.MLQ = m.MLQ;
    }
    b.BASE += WVALOR;
    b.VALOR += Vlr_Cta;
    b.HORAS += BUSCA_QCCAD(m);
}

// Finds the account for one line through O_VERCPSRT and leaves it in Cuenta. fuente may change for
// that call alone and is put back on both exits, because the next lines start from it.
void PrvCcoSm::PAR_SUST() {
    const std::string kept_source = fuente;
    if (up(fuente) == "MLQ") {
        const std::string number = rt::clip(NROINTERNO);
        // An adjustment number such as "AJE123" is looked up as "123", and BUSCA_AJE may replace
        // NROINTERNO with the number of the movement found. The number is therefore read again
        // before the LQD, VAC and ING test.
        if (number.find("AJE") != std::string::npos) BUSCA_AJE(number.substr(3));
        const std::string n = rt::clip(NROINTERNO);
        if (n.find("LQD") != std::string::npos || n.find("VAC") != std::string::npos ||
            n.find("ING") != std::string::npos)
            fuente = "EMP";
    }
    if (up(fuente) == "MLQ" && up(opt("Demla:GenPrvMLQ")) == "S") {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.CNSMLQ = static_cast<std::int32_t>(rt::to_number(NROINTERNO));
        if (!MLQ.get(MLQ.MLQLLAVE0)) {
            // With no such movement the line keeps the account it came with, and the error is
            // cleared so that it does not reach later reads.
            rt::clear_error();
            fuente = kept_source;
            return;
        }
    }
    const std::string kept_cc = CCosto;
    Cuenta = O_VERCPSRT(Codigo, Cuenta, CCosto, 0, "", "", 0, 0, rt::clip(fuente), DEBUG);
    CCosto = kept_cc;
    fuente = kept_source;
}

void PrvCcoSm::BUSCA_AJE(const std::string& number) {
    const std::string sql = "SELECT * FROM MLQ  WHERE  MLQ.N_PRESTAMO = " + FNSQLFMT(number) +
                            " AND  MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip());
    // The query overwrites MLQ's buffer, which holds the line MvtliqPRV is working on, so the
    // record is kept and restored. When no row is found, NROINTERNO stays as it was.
    const rt::RecordSnapshot kept = MLQ.snapshot();
    rt::OpenedHere m(MLQ);
    MLQ.send_sql(sql);
    if (!ERROR_SQL(sql) && MLQ.next()) NROINTERNO = std::to_string(MLQ.CNSMLQ);
    rt::clear_error();
    MLQ.restore(kept);
}

}  // namespace DEMLA
