// Structure and account-class keywords: the codes of the level, subdivision, section,
// project, product, branch and location columns that each target ledger expects, mostly
// decided by the class of the line's account. Each routine is its decision only: the
// keyword test and the traces are the registry's common rule.
#include <string>

#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::account;
using policy::account_class;
using policy::account_group;
using policy::account_prefix;
using policy::one_of;

namespace {

bool class_1_2(const ExportRun& r) {
    return one_of(account_class(r), {"1", "2"});
}
bool class_1_to_4(const ExportRun& r) {
    return one_of(account_class(r), {"1", "2", "3", "4"});
}
// Income and the expense groups of the payroll (administration, sales, production).
bool result_account(const ExportRun& r) {
    return one_of(account_group(r), {"51", "52", "72", "73"}) || account_class(r) == "4";
}
bool marvoc_prefix(const ExportRun& r) {
    return one_of(account_prefix(r), {"1365", "1110", "2370", "2505"});
}

}  // namespace

void ExportRun::NIVEL_MARVOC() {
    PALABRA = marvoc_prefix(*this) ? "" : RGTR->NIVEL.clip();
}

void ExportRun::COD_ESPECIAL() {
    PALABRA = !RGTR->CCOSTO.clip().empty() ? RGTR->SUBDIVISION.clip() : "4101";
}

void ExportRun::SUBDIVISIONPSL() {
    PALABRA = class_1_2(*this) ? "0100010001" : RGTR->SUBDIVISION.clip();
}

void ExportRun::PorCtaCble() {
    if (policy::first(MCN.COD_CONTABLE.clip(), 2) != "52") PALABRA.clear();
}

void ExportRun::SECCIONAX() {
    PALABRA = RGTR->IND_APLICA.clip() == "7" ? "NOMINA" : "";
}

void ExportRun::SeccionDorin() {
    PALABRA = class_1_2(*this) ? "99" : RGTR->SECCION.clip();
}

void ExportRun::SeccionMurv() {
    PALABRA = class_1_2(*this) ? "450" : RGTR->SECCION.clip();
}

void ExportRun::SECCIONSAP() {
    PALABRA = class_1_to_4(*this) ? "" : RGTR->SECCION.clip();
}

void ExportRun::SECCION_MARVOC() {
    PALABRA = marvoc_prefix(*this) ? "OF" : RGTR->SECCION.clip();
}

void ExportRun::ELEMENTOPEP() {
    // A project of "." is no project, for this field and every later one of the line.
    if (RGTR->PROYECTO.clip() == ".") RGTR->PROYECTO = "";
    PALABRA = account_group(*this) == "79" ? RGTR->PROYECTO.clip() : "";
}

void ExportRun::ProyecDorin() {
    PALABRA = class_1_2(*this) ? "888" : RGTR->PROYECTO.clip();
}

void ExportRun::ProyectMurv() {
    PALABRA = class_1_2(*this) ? "00" : RGTR->PROYECTO.clip();
}

void ExportRun::Proyec1UNOE() {
    PALABRA = class_1_to_4(*this) ? "UN-01" : RGTR->PROYECTO.clip();
}

void ExportRun::PROYECTOSAP() {
    PALABRA = class_1_to_4(*this) ? "" : RGTR->PROYECTO.clip();
}

void ExportRun::PROYECTOSTR() {
    PALABRA = account_class(*this) == "6" ? "/" : RGTR->PROYECTO.clip();
}

void ExportRun::PROYECTO_SAP() {
    PALABRA = !RGTR->CCOSTO.clip().empty() ? RGTR->PROYECTO.clip() : "";
}

void ExportRun::TIPOAX() {
    const std::string indicator = RGTR->IND_APLICA.clip();
    PALABRA = indicator == "8" ? "3" : (indicator == "7" ? "2" : "0");
}

void ExportRun::CODIGO_SAP() {
    PALABRA = account(*this) == "8176600012" ? "20784" : RGTR->PRODUCTO.clip();
}

void ExportRun::PRODUCTO_SAP() {
    PALABRA = result_account(*this) ? RGTR->PRODUCTO.clip() : "";
}

void ExportRun::PRODUCTO_SAP2() {
    PALABRA = RGTR->PRODUCTO.clip() == "20048" ? "" : RGTR->PRODUCTO.clip();
}

void ExportRun::MOVTO_CO() {
    PALABRA = one_of(account(*this), {"25050102", "23700506", "23803003"}) ? "COR"
                                                                           : RGTR->SUCURSAL.clip();
}

void ExportRun::SUCURSAL_SAP() {
    PALABRA = result_account(*this) ? RGTR->SUCURSAL.clip() : "";
}

void ExportRun::UBICA_SUBGRUPO() {
    // Compared as written, case included.
    PALABRA = PLX.VAL_A.clip() == RGTR->SUBGRUPO.clip() ? RGTR->UBICACION.clip() : "";
}

void ExportRun::MNJ_UBICACION() {
    if (rt::upper(rt::clip(S("Tosk:MnjUbicacion"))) == "S" && class_1_2(*this)) PALABRA = "01";
}

void ExportRun::UBICACION_SAP() {
    PALABRA = result_account(*this) ? RGTR->UBICACION.clip() : "";
}

}  // namespace DEMLA
