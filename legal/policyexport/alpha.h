// The alphanumeric default keywords of the policy field engine: the one table of keywords,
// each with the routine that computes its value into LOC:Val_A, and the conventions those
// routines share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "legal/export/expmcn.h"

namespace DEMLA::policy {

// The family a keyword belongs to.
enum class Group { Voucher, Payroll, Employee, Account };

struct AlphaKeyword {
    const char* keyword;  // as a policy writes it; matched whole, case ignored
    Group group;
    void (*run)(ExportRun&);
};

// Every keyword, in the order they were first tested (no keyword equals another).
const std::vector<AlphaKeyword>& alpha_keywords();
// The keyword equal to a clipped, upper-cased PLX:VAL_A; null when none.
const AlphaKeyword* alpha_keyword(std::string_view key);
// The value of a keyword into LOC:Val_A (100 characters at most).
void set_value(ExportRun& r, const std::string& v);
// The month's name in capitals for a month code ("01" to "12", clipped); any other month
// text is kept as it is.
std::string month_name(std::string_view month);
// The same name as a description writes it ("Marzo"); any other month text clipped.
std::string month_title(std::string_view month);
// A number-formatted value: the text through ajustar_zeros into LOC:Val_A (clipped), the
// word emptied.
void number_formatted(ExportRun& r, const std::string& text);

// The line's employee (EMP), third party (PRO), payroll class (NOM) and period (CPR) into
// their buffers; a missing class or period keeps its key and reads " No encontrado".
void CARGAR_EMP(ExportRun& r);
void CARGAR_PRO(ExportRun& r);
void CARGAR_NOM(ExportRun& r);
void CARGAR_CPR(ExportRun& r);
// The third party's city (PRO's buffer) into CIU's buffer, and that city's department
// into DEP's; each cleared when its row is missing.
void CARGAR_CIU();
void CARGAR_DEP();
// The description of structure code LOC:DATO of index LOC:INDICE (the company's own when
// the index keeps codes per company); SINDICE# 1 when the code is missing.
std::string BUSCAR_ESTRUCTURA(ExportRun& r);

namespace alpha {
// The export file's name into the web host's process row of the export.
void write_export_file_name(ExportRun& r, const std::string& name);

// Voucher, document and consecutive numbers.
void DetalleEsp(ExportRun&), nrodocto(ExportRun&), Secuencia(ExportRun&), consecutivo(ExportRun&),
    consecutivo2(ExportRun&), consecutivoI(ExportRun&), NrodoctoTope(ExportRun&),
    ConsecutivoTope(ExportRun&), CBTcns(ExportRun&), CBTcnsCtrol(ExportRun&),
    CBTcns_SinZeros(ExportRun&), CBTDSC(ExportRun&), CBT_DESCRIPCION(ExportRun&),
    CBT_PREFIJO(ExportRun&), TIPO_DOC(ExportRun&), DESC_CBTE(ExportRun&), DoctoPSL(ExportRun&),
    CAMPO_PANTALLA_1(ExportRun&), FIJOX(ExportRun&), REFERENCIA(ExportRun&), DESC_CBTE1(ExportRun&),
    CBTcnsJD(ExportRun&), consecutivoJD1(ExportRun&), consecutivoJD2(ExportRun&),
    NrodoctoTope2(ExportRun&), DESC_CBTE2(ExportRun&), DESC_CBTE3(ExportRun&);
// Payroll, period and dates.
void tipo_n(ExportRun&), clase_n(ExportRun&), Nomina(ExportRun&), Nom_desc(ExportRun&),
    cpr_desc(ExportRun&), cpr_MSG(ExportRun&), cpr_prd(ExportRun&), chq_cheq(ExportRun&),
    F_HOY(ExportRun&), ANO_MES(ExportRun&), fin1_eq(ExportRun&), CteFin(ExportRun&),
    l_mark(ExportRun&), NomProceso(ExportRun&), NominaFecha(ExportRun&), EMP_F_NACE(ExportRun&),
    PRO_FECHA(ExportRun&), F_ULT_MES(ExportRun&);
// Employee and third party.
void emp_dpto(ExportRun&), emp_ccosto(ExportRun&), tipo_auxiliar(ExportRun&), auxiliar(ExportRun&),
    auxiliarDZero(ExportRun&), auxiliarD(ExportRun&), emp_Nombre(ExportRun&),
    emp_Apellido(ExportRun&), emp_ApellNom(ExportRun&), emp_NomApell(ExportRun&),
    EMP_NombreTercero(ExportRun&), EMP_ApeNomTercero(ExportRun&), EMP_TipoDcto(ExportRun&),
    emp_sgdoapellido(ExportRun&), emp_primerapellido(ExportRun&), emp_primernombre(ExportRun&),
    emp_sgdonombre(ExportRun&), EMP_CIUDADVIVE(ExportRun&), EMP_DEPVIVE(ExportRun&),
    EMP_PAISVIVE(ExportRun&), EMP_DIRVIVE(ExportRun&), DIGITO_VER(ExportRun&), comma_a(ExportRun&),
    DIGITO_VERB(ExportRun&), EMAIL2(ExportRun&), cta_oracle(ExportRun&), FILIAL(ExportRun&),
    TypeAccount(ExportRun&), Assignment(ExportRun&), NomTerceroEsp(ExportRun&), TIPOLM(ExportRun&),
    Emp_Docto_Ident(ExportRun&), PRO_DIREC(ExportRun&), PRO_PAIS(ExportRun&), PRO_DEPTO(ExportRun&),
    PRO_CIUDAD(ExportRun&), EMP_EXTENSION(ExportRun&);
// Accounts and fixed codes.
void cpt_descripcion(ExportRun&), tab9(ExportRun&), Cuenta_Fiscal(ExportRun&), IND_IVA(ExportRun&),
    IND_IVA2(ExportRun&), PUNTOINI(ExportRun&), PUNTOENTRE(ExportRun&), PUNTOFIN(ExportRun&),
    CBTEQ(ExportRun&), chr13(ExportRun&), GRUPOAFE(ExportRun&), GRUPOCCO(ExportRun&),
    CUENTACCO(ExportRun&), CtasGastos(ExportRun&), c_cost(ExportRun&), CuentaJD(ExportRun&),
    MvotSuc(ExportRun&), AUXILIARLM(ExportRun&), DIVSAP(ExportRun&), cpt_equivalente(ExportRun&),
    cpt_equivalente1(ExportRun&), NomCuenta(ExportRun&), NomCcosto(ExportRun&),
    CIA_CARGA(ExportRun&);
}  // namespace alpha

}  // namespace DEMLA::policy
