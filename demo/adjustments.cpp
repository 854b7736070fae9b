#include "demo/adjustments.h"

#include <utility>

#include "data/tables/aje.h"
#include "data/tables/cbt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/tje.h"
#include "demo/conceptvars.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/table.h"

namespace demo {

bool make_adjustments_demo() {
    rt::OpenedHere cbt(CBT), tje(TJE), aje(AJE), dnom(DNOM), dnox(DNOX);
    // Voucher AJU is the demo's file's, beside its posting rules.
    for (auto [code, description] : {std::pair{"DIS", "Distribución de nómina"}}) {
        if (!upsert(CBT, CBT.CBTLLAVE, [&] {
                CBT.COMPANIA = kDemoCompany;
                CBT.COMPROBANTE = code;
                CBT.DESCRIPCION = description;
            })) {
            return false;
        }
    }
    if (!upsert(TJE, TJE.TJELLAVE, [] {
            TJE.CODIGO = "01";
            TJE.DESCRIPCION = "Corrección de novedades";
            TJE.CONTABILIZA = "S";
            TJE.BANCO = "N";
        })) {
        return false;
    }
    // Inés Vargas's food allowance of November, 10,000 short, made good in December's first
    // fortnight.
    if (!upsert(AJE, AJE.AJELLAVE, [] {
            AJE.EMPLEADO = "E009";
            AJE.CONCEPTO = "0040";
            AJE.ANO = "2026";
            AJE.MES = "11";
            AJE.PERIODO = "2";
            AJE.ANO_ACT = "2026";
            AJE.MES_ACT = "12";
            AJE.PERIODO_ACT = "1";
            AJE.VALOR = 10000;
            AJE.CCOSTO = "200";
            AJE.TIPO_AJUSTE = "01";
        })) {
        return false;
    }
    // Carla Pérez's cost spread 70 / 30 over cost centres 100 and 200, every period; the
    // template is named by her code, so that a generated copy of her gets one of its own.
    if (!upsert(DNOM, DNOM.DNOMLLAVE, [] {
            DNOM.CNSDNOM = "E003";
            DNOM.TIPO = "MultipleEstEmp";
            DNOM.INDICETRC = "CCOSTO";
            DNOM.CODIGO = "E003";
            DNOM.DESCRIPCION = "Distribución de Carla Pérez";
        })) {
        return false;
    }
    for (auto [centre, share] : {std::pair{"100", 70.0}, {"200", 30.0}}) {
        if (!upsert(DNOX, DNOX.DNOXLLAVE, [&] {
                DNOX.CNSDNOM = "E003";
                DNOX.CODIGODIST = centre;
                DNOX.PORCENTAJE = share;
                DNOX.CCOSTO = centre;
            })) {
            return false;
        }
    }
    // The basic salary marked to be reversed and spread: a row of the demo's file of concept
    // variables.
    return true;
}

}  // namespace demo
