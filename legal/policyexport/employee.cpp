// The alphanumeric defaults of the person behind the line: the line's employee, or its
// third party (an employee found by document, or an outside third party): names whole and
// in parts, document classes, check digits, places, the auxiliary and the third party's
// stored account.
#include <algorithm>
#include <string>

#include "common/trace.h"
#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/pais.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "data/tables/vgsd.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA::policy::alpha {

namespace {

// The line's employee into EMP's buffer; its field's clipped text.
template <typename F>
void of_employee(ExportRun& r, F field) {
    // The scoped open lasts until this template returns, so the loader and the reader of the field
    // both run inside it.
    rt::OpenedHere emp(EMP);
    CARGAR_EMP(r);
    // The field arrives as a callable, not as ready text, because EMP's buffer holds the line's
    // employee only after CARGAR_EMP. Text taken by the caller beforehand would come from whatever
    // row was there earlier.
    set_value(r, field());
}

// The line's third party as an employee by document (true), or else into PRO's buffer.
bool third_party_is_employee(ExportRun& r) {
    // Callers read EMP or PRO after this returns, so they count on the buffers outliving the scope
    // of this open. PRO is loaded only on the false path, so a caller must branch on the result
    // before reading it.
    rt::OpenedHere emp(EMP);
    if (employee_by_document(r, r.RGTR->NIT.clip())) return true;
    CARGAR_PRO(r);
    return false;
}

// The parts of a name by its first or last blank.
std::string before(const std::string& name, std::size_t blank) {
    // With no blank the whole name is the first part: "ANA" stays "ANA", and "ANA MARIA" cut at
    // its first blank (index 3) gives "ANA".
    return blank == std::string::npos ? name : name.substr(0, blank);
}
std::string after(const std::string& name, std::size_t blank) {
    // With no blank there is no second part and the result is empty. Otherwise it starts one past
    // the blank, so "ANA MARIA" gives "MARIA".
    return blank == std::string::npos ? std::string() : name.substr(blank + 1);
}

void AUXILIAR(ExportRun& r) {
    // Both assignments below are conditional, so without this a line with neither cost centre nor
    // NIT would show the auxiliary of an earlier field.
    r.Val_A.clear();
    // The third party wins over the cost centre.
    if (!r.RGTR->CCOSTO.clip().empty()) set_value(r, r.RGTR->CCOSTO.clip());
    if (!r.RGTR->NIT.clip().empty()) set_value(r, r.RGTR->NIT.clip());
}

// The label only names the caller in the trace. The parameter of_employee is the text given to an
// employee and hides, inside this function, the template of the same name.
void check_digit(ExportRun& r, const char* label, const char* of_employee) {
    trace(r, std::string(" ") + label + " EMPLEADO " + r.RGTR->EMPLEADO.str() + " NIT " +
                 r.RGTR->NIT.str());
    if (third_party_is_employee(r)) {
        set_value(r, of_employee);
        trace(r, " loc:Val_A " + r.Val_A + " EMPLEADO " + EMP.DOCTO_IDENT.str());
    } else {
        // The digit is the one stored with the third party; nothing is calculated from the NIT.
        set_value(r, PRO.DV.clip());
        trace(r, " loc:Val_A " + r.Val_A + " NIT " + r.RGTR->NIT.str() + " PRO:IDTERCERO " +
                     PRO.IDTERCERO.str() + " PRO:DV " + PRO.DV.str());
    }
}

// The third party's name: an employee's in the order asked, an outside one's company name.
void third_party_name(ExportRun& r, bool surname_first) {
    if (third_party_is_employee(r)) {
        // Both parts are clipped before joining, so exactly one blank separates them: "PEREZ ANA"
        // with the surname first, "ANA PEREZ" otherwise.
        const std::string n = EMP.NOMBRE.clip(), a = EMP.APELLIDO.clip();
        set_value(r, surname_first ? a + " " + n : n + " " + a);
    } else {
        set_value(r, PRO.RAZON_SOCIAL.clip());
    }
}

}  // namespace

void emp_dpto(ExportRun& r) {
    of_employee(r, [] { return EMP.DPTO.clip(); });
}
void emp_ccosto(ExportRun& r) {
    of_employee(r, [] { return EMP.CCOSTO.clip(); });
}

// The tests run in the same order as in AUXILIAR, and must keep doing so for the type to match the
// value: a line with both cost centre and NIT gives "TC" here and the NIT there. With neither, the
// type is empty.
void tipo_auxiliar(ExportRun& r) {
    r.Val_A.clear();
    if (!r.RGTR->CCOSTO.clip().empty()) set_value(r, "CC");
    if (!r.RGTR->NIT.clip().empty()) set_value(r, "TC");
}

void auxiliar(ExportRun& r) {
    AUXILIAR(r);
}

void auxiliarDZero(ExportRun& r) {
    AUXILIAR(r);
    // The input is the value AUXILIAR has just left in Val_A, so the two calls cannot be swapped.
    number_formatted(r, r.Val_A);
}

void auxiliarD(ExportRun& r) {
    // The auxiliary right-aligned in the word; the default's word is then rebuilt from the
    // value, left-aligned, so the field prints what "auxiliar" prints.
    AUXILIAR(r);
    // The floor of zero matters because a negative length cast to an unsigned type would become a
    // huge width and ask for that many blanks.
    const std::size_t width = static_cast<std::size_t>(std::max<int>(0, PLX.LONGITUD));
    const std::size_t n = rt::char_count(r.Val_A);
    // With a width of 8, "12345" gets three blanks in front. A value as long as the width or
    // longer is kept whole, and the comparison also keeps the unsigned subtraction from wrapping.
    r.PALABRA = (n < width ? std::string(width - n, ' ') : std::string()) + r.Val_A;
}

void emp_Nombre(ExportRun& r) {
    of_employee(r, [] { return EMP.NOMBRE.clip(); });
}
void emp_Apellido(ExportRun& r) {
    of_employee(r, [] { return EMP.APELLIDO.clip(); });
}
void emp_ApellNom(ExportRun& r) {
    of_employee(r, [] { return EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip(); });
}
void emp_NomApell(ExportRun& r) {
    of_employee(r, [] { return EMP.NOMBRE.clip() + " " + EMP.APELLIDO.clip(); });
}

void EMP_NombreTercero(ExportRun& r) {
    third_party_name(r, false);
}
void EMP_ApeNomTercero(ExportRun& r) {
    third_party_name(r, true);
}

void EMP_TipoDcto(ExportRun& r) {
    if (!third_party_is_employee(r)) {
        // An outside third party gets the same code as an employee of class "N", without PRO being
        // read.
        set_value(r, "2");
        return;
    }
    const std::string c = rt::upper(EMP.CLASE_DOCTO.clip());
    // Case does not matter: "e" becomes "E" and gives "3". A blank class, or one not listed, falls
    // through to "1".
    set_value(r, c == "N" ? "2" : c == "E" ? "3" : c == "T" ? "4" : c == "P" ? "6" : "1");
}

// Surnames split at the last blank and given names at the first. "DE LA CRUZ PEREZ" gives "DE LA
// CRUZ" and "PEREZ", while "ANA MARIA LUISA" gives "ANA" and "MARIA LUISA". Each pair of routines
// must cut at the same blank, or a word would be lost or printed twice.
void emp_sgdoapellido(ExportRun& r) {
    of_employee(r, [] {
        const std::string a = EMP.APELLIDO.clip();
        return after(a, a.rfind(' '));
    });
}
void emp_primerapellido(ExportRun& r) {
    of_employee(r, [] {
        const std::string a = EMP.APELLIDO.clip();
        return before(a, a.rfind(' '));
    });
}
void emp_primernombre(ExportRun& r) {
    of_employee(r, [] {
        const std::string n = EMP.NOMBRE.clip();
        return before(n, n.find(' '));
    });
}
void emp_sgdonombre(ExportRun& r) {
    of_employee(r, [] {
        const std::string n = EMP.NOMBRE.clip();
        return after(n, n.find(' '));
    });
}

// The city code is read as two parts: characters 3 to 5 here and the first two in EMP_DEPVIVE, so
// "05001" gives "001" and "05".
void EMP_CIUDADVIVE(ExportRun& r) {
    of_employee(r, [] { return rt::sub(EMP.CIUDAD.clip(), 3, 3); });
}
void EMP_DEPVIVE(ExportRun& r) {
    of_employee(r, [] { return rt::sub(EMP.CIUDAD.clip(), 1, 2); });
}

void EMP_PAISVIVE(ExportRun& r) {
    of_employee(r, [] {
        rt::OpenedHere ciu(CIU), dep(DEP), pais(PAIS);
        // Each step clears its buffer, sets the key from the row before and reads. The order city,
        // department, country is fixed, since each row supplies the next key.
        CIU.clear();
        CIU.CIUDAD = EMP.CIUDAD.clip();
        // A miss clears the buffer, so the next lookup starts from a blank code and not from the
        // one that was not found.
        if (!CIU.get(CIU.CIULLAVE)) CIU.clear();
        DEP.clear();
        DEP.DPTO = CIU.DPTO.clip();
        if (!DEP.get(DEP.DEPLLAVE)) DEP.clear();
        PAIS.clear();
        PAIS.PAIS = DEP.PAIS.clip();
        if (!PAIS.get(PAIS.PAISLLAVE)) PAIS.clear();
        return PAIS.PAIS.clip();
    });
}

void EMP_DIRVIVE(ExportRun& r) {
    of_employee(r, [] { return EMP.DIRECCION.clip(); });
}

void DIGITO_VER(ExportRun& r) {
    check_digit(r, "DIGITO_VER", "0");
}

void comma_a(ExportRun& r) {
    r.PALABRA.clear();
    // The apostrophes are part of the value: a line with a third party code gives three
    // characters, 'A', and one without gives a quoted blank.
    set_value(r, r.RGTR->IDTERCERO.clip().empty() ? "' '" : "'A'");
}

void DIGITO_VERB(ExportRun& r) {
    check_digit(r, "DIGITO_VERB", " ");
}

void cta_oracle(ExportRun& r) {
    trace(r, " --- EMPLEADO " + EMP.EMPLEADO.str() + " Cta-Oracle RGT:NIT " + r.RGTR->NIT.str());
    r.Val_A.clear();
    trace(r, " BUSCANDO CTA_ORACLE TERCERO " + r.RGTR->NIT.str());
    // The third party must be loaded first, because its IDTERCERO is the last part of the key
    // built below.
    CARGAR_PRO(r);
    rt::OpenedHere vgsd(VGSD);
    VGSD.clear();
    VGSD.USO = "Tercero";
    VGSD.IDVARIABLE = "Cta-Oracle";
    VGSD.IDENTIFICADOR = PRO.IDTERCERO.clip();
    // On a miss the cleared buffer makes DATO empty, so both the word and Val_A end up empty.
    if (!VGSD.get(VGSD.VGSDIDVARIABLE)) VGSD.clear();
    r.PALABRA = VGSD.DATO.clip();
    trace(r, " BUSCANDO CTA_ORACLE TERCERO " + PRO.IDTERCERO.str() + " VGSD:DATO " +
                 VGSD.DATO.str() + " VARIABLE " + VGSD.IDVARIABLE.str() + " PALABRA " + r.PALABRA);
    set_value(r, rt::clip(r.PALABRA));
    trace(r, " --- EMPLEADO " + EMP.EMPLEADO.str() + " loc:Val_A " + r.Val_A +
                 " Cta-Oracle Palabra " + r.PALABRA);
}

void FILIAL(ExportRun& r) {
    trace(r, " ---FILIAL RGT:NIT " + r.RGTR->NIT.str() + " loc:Val_A " + r.Val_A);
    const bool employee = third_party_is_employee(r);
    // "1" means only that no employee has this document; whether PRO held a row for it is not
    // tested.
    set_value(r, employee ? "0" : "1");
    trace(r, std::string(employee ? " ---ENCONTRO EMPLEADO RGT:NIT "
                                  : " ---ENCONTRO TERCERO RGT:NIT ") +
                 r.RGTR->NIT.str() + " loc:Val_A " + r.Val_A);
}

void TypeAccount(ExportRun& r) {
    const std::string type = r.RGTR->TIPOTERCERO.clip();
    trace(r, " %TypeAccount% RGT:TIPOTERCERO " + type);
    // Only the first two characters count: "5012" gives "S", while "31" or a blank type gives "P".
    set_value(r, one_of(rt::sub(type, 1, 2), {"50", "40"}) ? "S" : "P");
    trace(r, " %TypeAccount% loc:Val_A " + r.Val_A);
}

void Assignment(ExportRun& r) {
    const std::string account = r.RGTR->COD_CONTABLE.clip();
    trace(r, " %Assignment% RGT:COD_CONTABLE " + account + " SUB(CLIP(RGT:COD_CONTABLE),1,4) " +
                 rt::sub(account, 1, 4));
    // Val_A is set only for an account under "1125" whose employee exists, so it must start empty
    // for the other outcomes.
    r.Val_A.clear();
    if (rt::sub(account, 1, 4) == "1125") {
        trace(r, " RGT:EMPLEADO " + r.RGTR->EMPLEADO.str());
        rt::OpenedHere emp(EMP);
        EMP.clear();
        // The lookup is by the line's employee code, not by its NIT as in the third-party
        // routines.
        EMP.EMPLEADO = r.RGTR->EMPLEADO.clip();
        if (EMP.get(EMP.EMPLLAVE)) {
            set_value(r, EMP.DOCTO_IDENT.clip());
            trace(r, " ---ENCONTRO EMPLEADO RGT:EMPLEADO " + r.RGTR->EMPLEADO.str() +
                         " EMP:DOCTO_IDENT " + EMP.DOCTO_IDENT.str() + " loc:Val_A " + r.Val_A);
        }
    }
    trace(r, " %Assignment% loc:Val_A " + r.Val_A);
}

void NomTerceroEsp(ExportRun& r) {
    trace(r, " NomTerceroEsp RGT:COMPROBANTE " + r.RGTR->COMPROBANTE.clip() + " RGT:NIT " +
                 r.RGTR->NIT.clip());
    // Tested before the lookup, so a provisions voucher gets the fixed text whoever its third
    // party is.
    if (rt::upper(r.RGTR->COMPROBANTE.clip()) == "PROVISIONES") {
        set_value(r, "APROPIACION DE NOMINAS");
        return;
    }
    if (third_party_is_employee(r)) {
        set_value(r, EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip());
        trace(r, " TERCERO EMP RGT:NIT " + r.RGTR->NIT.clip() + " NOMBRE Y APELLIDO " + r.Val_A +
                     " LOC:VAL_A " + r.Val_A);
    } else {
        set_value(r, PRO.RAZON_SOCIAL.clip());
        trace(r, " TERCERO PRO RGT:NIT " + r.RGTR->NIT.clip() + " PRO:RAZONSOCIAL " +
                     PRO.RAZON_SOCIAL.clip() + " LOC:VAL_A " + r.Val_A);
    }
}

void TIPOLM(ExportRun& r) {
    trace(r, " TIPOLM RGT:NIT " + r.RGTR->NIT.clip());
    set_value(r, r.RGTR->NIT.clip().empty() ? "" : "A");
    trace(r, " FIN TIPOLM LOC:VAL_A " + r.Val_A);
}

void Emp_Docto_Ident(ExportRun& r) {
    of_employee(r, [] { return EMP.DOCTO_IDENT.clip(); });
}

void PRO_DIREC(ExportRun& r) {
    // No employee test comes first here, unlike the routines built on third_party_is_employee.
    CARGAR_PRO(r);
    set_value(r, PRO.DIRECCION.clip());
}

void EMP_EXTENSION(ExportRun& r) {
    of_employee(r, [] { return EMP.EXTENSION.clip(); });
}

void EMAIL2(ExportRun& r) {
    of_employee(r, [] { return EMP.E_MAIL2.clip(); });
    trace(r, " --- EMPLEADO " + EMP.EMPLEADO.clip() + " loc:Val_A " + r.Val_A + " EMP:E_MAIL2 " +
                 EMP.E_MAIL2.clip());
}

// The third party's city, department and country, each missing link giving an empty value.
void PRO_PAIS(ExportRun& r) {
    // The loaders pass their results through the shared buffers, so they must run in this order:
    // third party, city, department.
    CARGAR_PRO(r);
    CARGAR_CIU();
    CARGAR_DEP();
    rt::OpenedHere pais(PAIS);
    const std::string country = DEP.PAIS.clip();
    PAIS.clear();
    PAIS.PAIS = country;
    if (!PAIS.get(PAIS.PAISLLAVE)) PAIS.clear();
    set_value(r, PAIS.PAIS.clip());
}

void PRO_DEPTO(ExportRun& r) {
    CARGAR_PRO(r);
    CARGAR_CIU();
    CARGAR_DEP();
    // This gives the department's name, whereas PRO_PAIS gives the country's code.
    set_value(r, DEP.NOMBRE.clip());
}

void PRO_CIUDAD(ExportRun& r) {
    CARGAR_PRO(r);
    CARGAR_CIU();
    set_value(r, CIU.NOMBRE.clip());
}

}  // namespace DEMLA::policy::alpha
