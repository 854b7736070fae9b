// The alphanumeric defaults of the line's account, cost centre, fiscal code, concept and
// division: parts of a dotted account, names, equivalent codes, the indicators and fixed
// codes of particular ledgers, and control characters.
#include <string>

#include "common/trace.h"
#include "data/tables/cco.h"
#include "data/tables/cpt.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "data/tables/puc.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA::policy::alpha {

namespace {

std::string account_of(const ExportRun& r) {
    return r.RGTR->COD_CONTABLE.clip();
}

// The cost centre `code` into CCO's buffer (cleared when missing).
void cost_centre(std::string_view code) {
    // The caller must hold CCO open and read its fields after this returns, since the record stays
    // in the shared buffer. Clearing first keeps the fields of an earlier lookup out of the key
    // and the result.
    CCO.clear();
    CCO.CCOSTO = rt::clip(code);
    if (!CCO.get(CCO.CCOLLAVE)) CCO.clear();
}

bool vat_type(const ExportRun& r) {
    const std::string t = r.RGTR->TIPOTERCERO.str();
    return t == "50" || t == "40";
}

}  // namespace

void cpt_descripcion(ExportRun& r) {
    rt::OpenedHere cpt(CPT);
    r.CARGAR_CPT();
    set_value(r, CPT.DESCRIPCION.clip());
}

void tab9(ExportRun& r) {
    set_value(r, "\t");
    r.PALABRA.clear();
}

void Cuenta_Fiscal(ExportRun& r) {
    const std::string fiscal = rt::upper(r.RGTR->COD_FISCAL.clip());
    if (fiscal == "CONTABILIDAD") {
        set_value(r, account_of(r));
    } else if (fiscal == "PROVEEDOR") {
        // BUSC_PRO leaves what it finds in Val_A, so no set_value follows it. For any other fiscal
        // code neither branch runs and Val_A keeps the value it had on entry.
        r.BUSC_PRO();
    }
    r.PALABRA.clear();
}

// Accounts of classes 2 and 4 are left out, and Val_A is cleared first so that a refused line ends
// up empty. With type 50, account 5105 gives the field's NOM_CAMPO and 2365 gives nothing.
void IND_IVA(ExportRun& r) {
    r.Val_A.clear();
    const std::string c = first(account_of(r), 1);
    if (vat_type(r) && c != "2" && c != "4") set_value(r, PLX.NOM_CAMPO.clip());
}

// Here the accepted classes are listed instead of the refused ones: 5, 6 and 7 give NOM_CAMPO, 4
// gives A0, and class 1, which IND_IVA accepts, stays empty.
void IND_IVA2(ExportRun& r) {
    r.Val_A.clear();
    if (!vat_type(r)) return;
    const std::string c = first(account_of(r), 1);
    if (one_of(c, {"5", "6", "7"})) {
        set_value(r, PLX.NOM_CAMPO.clip());
    } else if (c == "4") {
        set_value(r, "A0");
    }
}

// The parts of a dotted account; a part the account has not got is empty.
void PUNTOINI(ExportRun& r) {
    // The account 1105.05.02 gives 1105 here, 05 in PUNTOENTRE and 02 in PUNTOFIN.
    const std::string a = account_of(r);
    const std::size_t dot = a.find('.');
    set_value(r, dot == std::string::npos ? "" : a.substr(0, dot));
}

void PUNTOENTRE(ExportRun& r) {
    const std::string a = account_of(r);
    const std::size_t one = a.find('.');
    // A middle part needs two dots: 110505.02 has one, so it gives an empty value. The text
    // between the first two dots is taken, whatever dots follow.
    const std::size_t two = one == std::string::npos ? one : a.find('.', one + 1);
    set_value(r, two == std::string::npos ? "" : a.substr(one + 1, two - one - 1));
}

void PUNTOFIN(ExportRun& r) {
    const std::string a = account_of(r);
    const std::size_t dot = a.rfind('.');
    set_value(r, dot == std::string::npos ? "" : a.substr(dot + 1));
}

void CBTEQ(ExportRun& r) {
    const std::string v = rt::upper(r.RGTR->COMPROBANTE.clip());
    set_value(r, v == "NOMI" ? "11" : v == "DEFIN" ? "06" : "12");
}

void chr13(ExportRun& r) {
    set_value(r, "\r");
    r.PALABRA.clear();
}

void GRUPOAFE(ExportRun& r) {
    rt::OpenedHere cco(CCO);
    cost_centre(r.RGTR->CCOSTO.str());
    set_value(r, CCO.GRUPO.clip());
}

void GRUPOCCO(ExportRun& r) {
    rt::OpenedHere cco(CCO);
    cost_centre(r.RGTR->PROYECTO.str());
    set_value(r, CCO.GRUPO.clip());
}

void CUENTACCO(ExportRun& r) {
    rt::OpenedHere cco(CCO);
    cost_centre(r.RGTR->CCOSTO.str());
    set_value(r, CCO.COD_CONTABLE.clip());
}

void CtasGastos(ExportRun& r) {
    r.PALABRA.clear();
    r.Val_A.clear();
    // INI still holds the account's first character after the call. The field's DESCRIPCION is
    // written on lines outside classes 5 and 7; on those two Val_A stays blank.
    r.INI = first(account_of(r), 1);
    if (r.INI != "5" && r.INI != "7") set_value(r, PLX.DESCRIPCION.str());
}

void c_cost(ExportRun& r) {
    trace(r, " ---C-COST  RGT:CCOSTO " + r.RGTR->CCOSTO.str());
    set_value(r, r.RGTR->CCOSTO.clip().empty() ? "" : "C");
    trace(r, " ---Fin1= loc:Val_A " + r.Val_A);
}

void CuentaJD(ExportRun& r) {
    const std::string cc = r.RGTR->CCOSTO.clip();
    trace(r, " CuentaJD RGT:COD_CONTABLE " + account_of(r) + " RGT:CCOSTO " + cc);
    // A line without a cost centre gets 1 in its place: account 5105 gives 1.5105, and with cost
    // centre 20 it gives 20.5105.
    set_value(r, (cc.empty() ? std::string("1") : cc) + "." + account_of(r));
    trace(r, " LOC:VAL_A " + rt::clip(r.Val_A));
}

void MvotSuc(ExportRun& r) {
    const std::string a = account_of(r);
    trace(r, " %MvotSuc% RGT:COD_CONTABLE " + a);
    const std::string four = first(a, 4);
    // 25050102 must match as a whole account, while 2380 and 2370 match its first four characters:
    // 23700501 gives 001 and 25050103 gives nothing.
    set_value(r, a == "25050102" || four == "2380" || four == "2370" ? "001" : "");
    trace(r, " LOC:VAL_A " + r.Val_A);
}

void AUXILIARLM(ExportRun& r) {
    const std::string a = account_of(r);
    trace(r, " AUXILIARLM RGT:COD_CONTABLE " + a + " RGT:PRODUCTO " + r.RGTR->PRODUCTO.clip() +
                 " RGT:CCOSTO " + r.RGTR->CCOSTO.str());
    // 110505.02 is of class 1 and yet takes the cost centre, as the accounts outside classes 1 to
    // 3 do, so it is ruled out before the class test.
    if (a != "110505.02" && one_of(first(a, 1), {"1", "2", "3"})) {
        set_value(r, r.RGTR->PRODUCTO.clip());
    } else {
        set_value(r, r.RGTR->CCOSTO.clip());
    }
    trace(r, " FIN MAUXILIARLM LOC:VAL_A " + r.Val_A);
}

void DIVSAP(ExportRun& r) {
    const std::string a = account_of(r);
    trace(r, " DIVSAP RGT:COD_CONTABLE " + a);
    const bool withholding = one_of(
        a, {"2370050000", "2370450000", "2370060000", "2370450200", "2370450100", "2370100000",
            "2370500000", "2370300000", "2370400000", "2370550000", "2370250000"});
    set_value(r, withholding ? "90" : "");
    trace(r, " FIN DIVSAP RGT:COD_CONTABLE " + a + " LOC:VAL_A " + r.Val_A);
}

void cpt_equivalente(ExportRun& r) {
    rt::OpenedHere cpt(CPT);
    r.CARGAR_CPT();
    set_value(r, rt::clip(CPT.DES_CORTA.str()));
}

void cpt_equivalente1(ExportRun& r) {
    rt::OpenedHere cpt(CPT);
    const std::string type = r.RGTR->TIPOTERCERO.clip();
    CPT.clear();
    // The third party type serves as the concept code of the lookup. When that concept is missing
    // or has no short description, the type itself is written.
    CPT.CONCEPTO = type;
    if (!CPT.get(CPT.CPTLLAVE)) CPT.clear();
    const std::string equivalent = rt::clip(CPT.DES_CORTA.str());
    set_value(r, equivalent.empty() ? type : equivalent);
}

void NomCuenta(ExportRun& r) {
    rt::OpenedHere puc(PUC);
    PUC.clear();
    PUC.CUENTA = account_of(r);
    if (!PUC.get(PUC.PUCLLAVE)) PUC.clear();
    set_value(r, PUC.NOMCUENTA.clip());
}

void NomCcosto(ExportRun& r) {
    r.INDICE = "Ccosto";
    // INDICE and DATO are the inputs of BUSCAR_ESTRUCTURA, so both are set before the call below;
    // DATO takes 20 characters at most.
    r.DATO = rt::fit_at_most(r.RGTR->CCOSTO.str(), 20);
    trace(r, " Por NomCcosto Indice " + r.INDICE + " Dato " + rt::clip(r.DATO));
    set_value(r, BUSCAR_ESTRUCTURA(r));
}

void CIA_CARGA(ExportRun& r) {
    const std::string d = rt::upper(r.RGTR->DIVISION.clip());
    trace(r, " CIA:CARGA RGT:DIVISION " + r.RGTR->DIVISION.str());
    set_value(r, d == "03" ? "CARGAKTZ" : "CARGAJDE");
    trace(r, " FIN CIA:CARGA RGT:DIVISION" + r.RGTR->DIVISION.str() + " LOC:Val_A " + r.Val_A);
}

}  // namespace DEMLA::policy::alpha
