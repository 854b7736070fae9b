// The account column's own routines: the account cut into segments by the installation's
// masks, aligned in its field by the field's name, and the keywords that put in its place
// what a target ledger wants there: the third party's identifier, an alternate code or
// short name, a fixed code, the project, or the account followed by analytic codes.
#include <string>

#include "common/texts.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::account;
using policy::account_class;
using policy::account_group;
using policy::account_prefix;
using policy::one_of;

using policy::employee_by_code;

namespace {

// The widest field CUENTADER will align to. The account is cut to 30 characters before it is
// padded, so in a wider field it ends at column 500.
constexpr long kWordWidth = 500;

std::string nit(const ExportRun& r) {
    return r.RGTR->NIT.clip();
}

std::string voucher_type(const ExportRun& r) {
    return rt::upper(r.RGTR->COMPROBANTE.clip());
}

std::string indicator(const ExportRun& r) {
    return r.RGTR->IND_APLICA.clip();
}

// The type of third party and the fiscal code as stored: blanks and case count.
std::string third_party_type(const ExportRun& r) {
    return r.RGTR->TIPOTERCERO.str();
}

// The alternate identifier of the line's third party (blank when it has none or there is
// no such third party).
std::string alternate(const ExportRun& r) {
    // Unlike employee_variable, this does not open its table itself. It leaves PRO's buffer on the
    // third party read, or cleared after a miss, so a record that a caller had there is replaced.
    PRO.clear();
    PRO.IDTERCERO = nit(r);
    if (!PRO.get(PRO.PROLLAVE)) PRO.clear();
    return PRO.IDALTERNA1.clip();
}

// The employee variable `name` of the employee `code`: blank when the employee has none.
std::string employee_variable(const ExportRun& r, std::string_view code, const char* name) {
    rt::OpenedHere emv(EMV);
    // The key is the employee and the variable name together, so both are set on a cleared buffer
    // before the read. A miss clears it again, which makes the returned DATO blank.
    EMV.clear();
    EMV.EMPLEADO = rt::clip(code);
    EMV.VARIABLE_ = name;
    if (!EMV.get(EMV.EMVLLAVE)) EMV.clear();
    policy::trace(r, std::string(" BUSCANDO EMV EMPLEADO ") + rt::clip(code) + " EMV:dato " +
                         EMV.DATO.clip() + " VARIABLE " + name);
    return EMV.DATO.clip();
}

// The account cut by the segment lengths of a mask "(l1,l2,...)", joined by hyphens; a
// blank or "N" mask, or one without a list, leaves the word.
bool masked(ExportRun& r, const std::string& mask, std::string& out) {
    r.cta.clear();
    const std::string stored = rt::clip(mask);
    const std::string up = rt::upper(stored);
    if (up.empty() || up == "N") return false;
    // QTX is a global queue shared with other code, so it is emptied before the lengths are put in
    // it; records left there would be counted as segments.
    GLO.QTX.free();
    O_BUSCAGR(stored, 99);
    const long n = GLO.QTX.records();
    if (n == 0) return false;
    const std::string word = rt::clip(r.PALABRA);
    r.incta_ = 0;
    for (long k = 1; k <= n; ++k) {
        GLO.QTX.get(k);
        const std::string item = GLO.QTX.buffer.TEXTO.clip();
        // A blank item is passed over without moving the offset, so the next length starts where
        // the last segment ended.
        if (item.empty()) continue;
        // A length that is not a number takes nothing; two digits at most.
        long length = static_cast<long>(rt::to_whole(rt::to_number(rt::trim(item))));
        if (length < 0) length = 0;
        if (length > 99) length = 99;
        // incta_ counts the characters already taken and positions start at 1, hence the plus one.
        const std::string segment = rt::sub(word, r.incta_ + 1, length);
        if (!rt::clip(segment).empty()) {
            r.cta = rt::clip(r.cta) + rt::clip(segment) + (k != n ? "-" : "");
        }
        // The offset advances by the mask's length even when the segment came out blank, so later
        // segments keep their columns in the word.
        r.incta_ += static_cast<std::int32_t>(length);
        policy::trace(r, " cuenta " + word + " ciclo  loc:cta " + r.cta + " qtx:line " + item +
                             " sub " + segment + " incta# " + std::to_string(r.incta_));
    }
    policy::trace(r, " fin  loc:cta " + r.cta + " Records(Glo:qtx) " + std::to_string(n));
    out = rt::clip(r.cta);
    GLO.QTX.free();
    return true;
}

// Empty parts keep their separator, so each part stays in its position: 5105, an empty part and 12
// joined by a hyphen give 5105--12.
std::string joined(std::initializer_list<std::string> parts, const char* separator) {
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) out += separator;
        out += p;
        first = false;
    }
    return out;
}

}  // namespace

// ---- Masks and alignment --------------------------------------------------------------

void ExportRun::MASCARA() {
    std::string out;
    // The fixed 01- goes before the segments, so 5105-05-01 becomes 01-5105-05-01. Without a
    // usable mask the word keeps its value and gets no prefix either.
    if (masked(*this, S("Tosk:Mascara"), out)) PALABRA = "01-" + out;
}

void ExportRun::MASCARA1() {
    std::string out;
    if (masked(*this, S("Tosk:Mascara1"), out)) PALABRA = out;
}

// Works on the word already in PALABRA, so the account has to be there before the call. The
// field's name in NOM_UP picks the alignment; a field with another name leaves at once, without
// the trace.
void ExportRun::EvaluarCuenta() {
    long width = PLX.LONGITUD;
    if (NOM_UP == "CUENTADER") {
        // From its last character backwards, ending at the field's last column; a field
        // wider than the word ends the account at the word's last column (placement traces
        // the width).
        if (width > kWordWidth) width = kWordWidth;
        const std::string account = policy::first(rt::clip(PALABRA), 30);
        const long n = static_cast<long>(rt::char_count(account));
        if (width <= 0) {
            PALABRA.clear();
        } else if (n >= width) {
            // The account is longer than the field, so its last characters are kept: 11050502 in a
            // field of 4 starts at position 5 and gives 0502.
            PALABRA = rt::sub(account, n - width + 1, width);
        } else {
            // Blanks fill the left side: 110505 in a field of 10 gets four of them. The width
            // exceeds the length here, so the count is positive.
            PALABRA = std::string(static_cast<std::size_t>(width - n), ' ') + account;
        }
    } else if (NOM_UP == "CUENTAIZQ") {
        PALABRA = rt::trim(policy::first(rt::trim(PALABRA), 30));
        // Trimmed again because the cut to the field's width may end on a blank. The result is not
        // padded to that width.
        PALABRA = rt::trim(policy::first(PALABRA, width));
    } else {
        return;
    }
    if (VISUALIZAR != 0) {
        trace_line("Palabra Despues de EvaluarCuenta " + PALABRA + " plx:nom_campo " +
                   PLX.NOM_CAMPO.str());
    }
}

// ---- By voucher type and third party --------------------------------------------------

void ExportRun::PorTipoTercero() {
    // Other types leave the word as it came in, whereas CuentaLibroMayor blanks it for the types
    // it does not list.
    if (one_of(third_party_type(*this), {"34", "24", "21", "05", "31", "11", "01"})) {
        PALABRA = nit(*this);
    }
}

void ExportRun::CuentaLibroMayor() {
    PALABRA = one_of(third_party_type(*this), {"21", "31", "11", "01"}) ? account(*this) : "";
}

void ExportRun::SuortName() {
    const std::string type = third_party_type(*this);
    // The type letter becomes a prefix of the identifier: type P with NIT 900123 gives P900123.
    // Other types give the plain account.
    PALABRA = type == "W" || type == "P" ? rt::clip(type) + nit(*this) : account(*this);
}

void ExportRun::TipoTerceroSAP() {
    const std::string type = third_party_type(*this);
    // This test comes before the word is cleared, so a third party of another type keeps the word
    // it had.
    if (!one_of(type, {"21", "05", "31", "11", "01"})) return;
    PALABRA.clear();
    const std::string code = RGTR->IDTERCERO.clip();
    if (!employee_by_code(*this, code)) {
        PALABRA = code;
        return;
    }
    // Types 21 and 31 read one variable; 05, 11 and 01 read the other. An employee without that
    // variable gets a blank word, not the code.
    const char* name = type == "21" || type == "31" ? "CodigoAlterno1" : "CodigoAlterno";
    PALABRA = employee_variable(*this, code, name);
}

void ExportRun::CUENTA000() {
    PALABRA = policy::pic(*this, rt::to_number(account(*this)), "N012");
}

// The voucher type selects the rule, and within it the account or an employee lookup chooses
// between the account, the NIT and the alternate identifier. The lookups differ: NOMINA searches
// the NIT as an employee code, NOMIBACK searches it as a document. A voucher type not named here
// gives the account.
void ExportRun::SHORTNAME() {
    const std::string v = voucher_type(*this);
    const std::string a = account(*this);
    if (v == "NOMINA") {
        const bool employee = employee_by_code(*this, nit(*this));
        PALABRA = employee ? a : nit(*this);
        policy::trace(*this, employee
                                 ? " SHORTNAME EMPLEADO ENCONTRADO CUENTA " + PALABRA
                                 : " SHORTNAME EMPLEADO NO ENCONTRADO NIT PARTICULAR " + PALABRA);
    } else if (v == "PARAFISCALES" || v == "AUTOLIQUIDAC") {
        // With another prefix nothing is assigned, so the word keeps the value it had on entry
        // instead of taking the account.
        if (one_of(account_prefix(*this), {"2370", "2380"})) {
            PALABRA = nit(*this);
            policy::trace(*this, " --SHORTNAME CUENTA ES 2370 O 2380 PALABRA " + PALABRA);
        }
    } else if (v == "NOMIBACK") {
        if (!policy::employee_by_document(*this, nit(*this))) {
            PALABRA = nit(*this);
            // At most one of the three accounts can match, so the NIT gets at most one suffix:
            // 900123 on 23700501 gives 900123EPS. On other accounts it stays bare.
            if (a == "23700501") PALABRA = nit(*this) + "EPS";
            if (a == "23803001") PALABRA = nit(*this) + "AFP";
            if (a == "23704501") PALABRA = nit(*this) + "BCN";
        } else {
            PALABRA = a;
            if (one_of(a, {"13659501", "25101001", "25150501", "25200501", "25250101"})) {
                PALABRA = nit(*this) + "EMP";
            }
        }
    } else if (v == "NOMI") {
        // The alternate identifier, except on expense accounts and the withholding and
        // contribution accounts, where 23703001 is again the third party's.
        const bool own_account = one_of(account_class(*this), {"5", "7"}) ||
                                 a.rfind("237095", 0) == 0 || a.rfind("2365", 0) == 0 ||
                                 a.rfind("237030", 0) == 0;
        // 23703001 begins with 237030 and so counts as an own account; the second test brings it
        // back to the third party. 23703002 keeps its account. A third party without an alternate
        // identifier leaves the word blank, as there is no fall back to the NIT.
        if (!own_account || a == "23703001") {
            PALABRA = alternate(*this);
        } else {
            PALABRA = a;
            policy::trace(*this, " GRABO CUENTA POR 5 POR 7 O POR 237095 237030 PALABRA " + a);
        }
    } else if (v == "APOR" || v == "SEGS") {
        const bool payable = account_group(*this) == "23";
        PALABRA = payable ? alternate(*this) : a;
        if (payable) policy::trace(*this, " SHORTNAME CUENTA ES 23 PALABRA " + PALABRA);
    } else if (v == "PROV") {
        PALABRA = account_class(*this) == "2" ? alternate(*this) : a;
    } else {
        PALABRA = a;
    }
}

void ExportRun::CUENTASAP() {
    // The account placeholders are compared exactly as written.
    const std::string a = RGTR->COD_CONTABLE.str();
    // Any account other than the two placeholders leaves the word untouched.
    if (a != "SAP TERCERO" && a != "SAP EMPLEADO") return;
    PALABRA.clear();
    const std::string code = RGTR->IDTERCERO.clip();
    // The employee lookup is skipped for SAP TERCERO, so such a line gives the third party's code
    // even when that code is also an employee's.
    if (a == "SAP TERCERO" || !employee_by_code(*this, code)) {
        PALABRA = code;
        return;
    }
    PALABRA = employee_variable(*this, code, "CodigoAlterno");
}

void ExportRun::CtaTipTercero() {
    if (!one_of(RGTR->COD_FISCAL.str(), {"31", "21"})) {
        PALABRA = account(*this);
        return;
    }
    // BUSC_PRO returns its result in Val_A, so it has to run before the test below, and the
    // field's earlier Val_A is lost. A blank result falls back to the NIT, or to the line's
    // employee in CtaTipTercero2.
    BUSC_PRO();
    PALABRA = !rt::clip(Val_A).empty() ? rt::clip(Val_A) : nit(*this);
}

void ExportRun::CtaTipTercero2() {
    if (!one_of(RGTR->COD_FISCAL.str(), {"31", "21"})) {
        PALABRA = account(*this);
        return;
    }
    BUSC_PRO();
    PALABRA = !rt::clip(Val_A).empty() ? rt::clip(Val_A) : RGTR->EMPLEADO.clip();
}

void ExportRun::SHORTNAME2() {
    const bool payable = policy::first(account(*this), 8) == "25050100";
    PALABRA = payable ? nit(*this) : account(*this);
    if (payable) policy::trace(*this, " SHORTNAME2 CUENTA 25050100 NIT " + PALABRA);
}

// Differs from SHORTNAME on the same voucher types: NOMI looks the employee up by IDTERCERO, and a
// line that does not keep its account gets the NIT, not the alternate identifier.
void ExportRun::SHORTNAME3() {
    const std::string v = voucher_type(*this);
    if (v == "NOMI") {
        const bool employee = employee_by_code(*this, RGTR->IDTERCERO.clip());
        PALABRA = employee ? account(*this) : nit(*this);
        if (!employee) policy::trace(*this, " NO ENCONTRO EMPLEADO se dejo PALABRA " + PALABRA);
    } else if (v == "APOR" || v == "SEGS") {
        const bool expense = one_of(account_group(*this), {"51", "52", "72", "73"});
        PALABRA = expense ? account(*this) : nit(*this);
        if (expense) policy::trace(*this, " SHORTNAME3 CUENTA 51, 52, 72, 73 PALABRA " + PALABRA);
    } else {
        PALABRA = account(*this);
    }
}

void ExportRun::U_HBT_IMPUESTO() {
    // 2365 may stand anywhere in the account, not only at its start. The value written is the
    // field's own VAL_A.
    const bool tax = rt::upper(account(*this)).find("2365") != std::string::npos;
    PALABRA = tax ? PLX.VAL_A.clip() : "";
}

void ExportRun::SHORTNAME4() {
    if (rt::upper(indicator(*this)) != "5") {
        PALABRA = account(*this);
        return;
    }
    // The letter tells employees from other third parties: NIT 900123 gives E900123 when IDTERCERO
    // is an employee's code and P900123 when it is not.
    PALABRA = (employee_by_code(*this, RGTR->IDTERCERO.clip()) ? "E" : "P") + nit(*this);
}

void ExportRun::Cuenta_AC() {
    PALABRA = account(*this) == "9999999999" ? "" : "AC";
}

void ExportRun::CUENTAFPEN() {
    const std::string a = rt::upper(account(*this));
    PALABRA = a == "237096.01" ? "EPS" : a == "237096.03" ? "FPEN" : a == "237096.02" ? "ARL" : "";
}

// ---- By application indicator ---------------------------------------------------------

void ExportRun::CuentaAX() {
    if (indicator(*this) == "7") {
        const std::string alt = alternate(*this);
        // Indicator 7 prefers the alternate identifier and falls back to the NIT, so the word is
        // blank only when the line has neither.
        PALABRA = alt.empty() ? nit(*this) : alt;
    } else {
        PALABRA = account(*this);
    }
    policy::trace(*this, "Palabra Despues de Cuenta AX " + PALABRA + " RGT:IND_APLICA " +
                             indicator(*this) + " RGT:NIT " + nit(*this));
}

void ExportRun::CuentaAX3() {
    const std::string i = indicator(*this);
    // Indicator 7 takes the NIT directly, with no alternate identifier, and 8 takes the project,
    // which may be blank.
    PALABRA = i == "7" ? nit(*this) : i == "8" ? RGTR->PROYECTO.clip() : account(*this);
    policy::trace(*this, "Palabra Despues de Cuenta AX " + PALABRA + " RGT:IND_APLICA " + i +
                             " RGT:PROYECTO " + RGTR->PROYECTO.clip());
}

void ExportRun::CuentaAXP() {
    alternate(*this);
    PALABRA = indicator(*this) == "7" ? "P" + nit(*this) : account(*this);
    policy::trace(
        *this, "Palabra Despues de Cuenta AX " + PALABRA + " RGT:IND_APLICA " + indicator(*this));
}

void ExportRun::CATEGORIAAX() {
    PALABRA = indicator(*this) == "8" ? account(*this) : "";
    policy::trace(*this, "Palabra Despues de CATEGORIA AX " + PALABRA);
}

void ExportRun::Cuenta2LibroMayor() {
    PALABRA = indicator(*this) == "2" ? "" : account(*this);
    policy::trace(*this, "Cuenta2LibroMayor Palabra " + PALABRA);
}

void ExportRun::CuentaDivergente() {
    PALABRA = indicator(*this) == "7" ? account(*this) : "";
    policy::trace(*this, " CuentaDivergente Palabra " + PALABRA);
}

void ExportRun::Cod_FiscalAX() {
    if (rt::upper(RGTR->COD_FISCAL.clip()) == "PROVEEDOR") PALABRA = nit(*this);
}

// ---- Composite account keys -----------------------------------------------------------

void ExportRun::CuentaGP() {
    // Class 4 counts as analytic here but not in CuentaGPI. Account 4135 with SUBDIVISION 01 and
    // NIVEL 02 gives 41350102 here and 4135 there, as the codes follow without a separator.
    const bool analytic = one_of(account_class(*this), {"4", "5", "6", "7"});
    PALABRA =
        account(*this) + (analytic ? RGTR->SUBDIVISION.clip() + RGTR->NIVEL.clip() : std::string());
    policy::trace(*this, "Palabra Despues de Cuenta AX " + PALABRA);
}

void ExportRun::CuentaGPI() {
    const bool analytic = one_of(account_class(*this), {"5", "6", "7"});
    PALABRA =
        account(*this) + (analytic ? RGTR->SUBDIVISION.clip() + RGTR->NIVEL.clip() : std::string());
    policy::trace(*this, "Palabra Despues de Cuenta AX " + PALABRA);
}

void ExportRun::CUENTAGP2() {
    const bool analytic = one_of(account_class(*this), {"5", "6", "7"});
    PALABRA = account(*this) + (analytic ? RGTR->CCOSTO.clip() : std::string());
    policy::trace(*this, "Palabra Despues de Cuenta AX " + PALABRA);
}

void ExportRun::PEXOL() {
    // Seven segments: account, location, the cost centre in the third (expense groups
    // 51 and 52) or fourth (other result accounts) or none (balance accounts), the NIT.
    const std::string head = account(*this) + "-" + RGTR->UBICACION.clip();
    const std::string cc = RGTR->CCOSTO.clip();
    // Each branch must give six hyphens in all, counting the one in `head`, so that the NIT stays
    // in the seventh segment. The group is read from the line's GRUPO, whereas the class comes
    // from the account.
    if (one_of(account_class(*this), {"1", "2", "3"})) {
        PALABRA = head + "-----" + nit(*this);
    } else if (one_of(RGTR->GRUPO.clip(), {"52", "51"})) {
        PALABRA = head + "-" + cc + "----" + nit(*this);
    } else {
        PALABRA = head + "--" + cc + "---" + nit(*this);
    }
    policy::trace(*this, "Palabra " + PALABRA + " RGT:GRUPO " + RGTR->GRUPO.clip());
}

void ExportRun::PEXOL2() {
    // The double hyphen leaves the third segment empty and the NIT in the fourth. The subdivision
    // adds a fifth one only when the three conditions below hold together, so the key's segment
    // count varies by line.
    PALABRA = account(*this) + "-" + RGTR->CCOSTO.clip() + "--" + nit(*this);
    const std::string sub = RGTR->SUBDIVISION.clip();
    if (policy::has(*this, "%SUBDIVISION%") &&
        one_of(account_group(*this), {"51", "52", "71", "72", "73", "74"}) && !sub.empty()) {
        PALABRA += "-" + sub;
    }
    policy::trace(*this, "Palabra " + PALABRA + " RGT:SUBDIVISION " + sub);
}

void ExportRun::PEXOL3() {
    // The six parts give five hyphens on every line, since joined keeps the place of a blank code.
    PALABRA = joined({account(*this), RGTR->DPTO.clip(), RGTR->SUCURSAL.clip(), RGTR->CCOSTO.clip(),
                      RGTR->SECCION.clip(), nit(*this)},
                     "-");
    policy::trace(*this, "Palabra " + PALABRA);
}

void ExportRun::PEXOL4() {
    const char* separator = policy::has(*this, "%PEXOL4%COMA%") ? "," : "|";
    PALABRA = joined({account(*this), nit(*this), RGTR->CCOSTO.clip()}, separator);
    policy::trace(*this, "Palabra " + PALABRA);
}

}  // namespace DEMLA
