#include "demo/structure.h"

#include "data/tables/cui.h"
#include "data/tables/dtr.h"
#include "data/tables/dtrv.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/trc.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

namespace {

template <class T>
void fill_code(T& t, const StructureCodeRow& c) {
    t.INDICE = c.index;
    t.CODIGO = c.code;
    t.DESCRIPCION = c.description;
    t.NIT = c.nit;
    t.RAZON_SOCIAL = c.company_name;
    t.LOGO = c.logo;
    t.CODIGO_EQV = c.equivalent;
    t.COD_CONTABLE = c.accounting_code;
    t.GRUPO_CONTABLE = c.accounting_group;
    t.IND_CIUDAD = c.city;
    t.FACTOR = c.factor;
}

}  // namespace

bool put_structure_change(const StructureChangeRow& c) {
    return upsert(DTRV, DTRV.DTRVLLAVE, [&] {
        DTRV.ENTIDAD = "EMP";
        DTRV.CODIGOENTIDAD = c.employee;
        DTRV.INDICE = c.index;
        DTRV.FCAMBIO = c.since;
        DTRV.DATOINDICEA = c.before;
        DTRV.DATOINDICE = c.after;
        DTRV.FVIGENCIA = c.effective;
    });
}

bool put_dimension(const DimensionRow& d) {
    return upsert(DTR, DTR.DTRLLAVE, [&] {
        DTR.INDICE = d.index;
        DTR.DESCRIPCION = d.description;
        DTR.IND_CIA = d.per_company;
        DTR.DFPROMPT = d.prompt.empty() ? d.index + " :" : d.prompt;
    });
}

bool put_structure_code(const StructureCodeRow& c) {
    if (c.company.empty()) return upsert(DTS, DTS.DTSLLAVE, [&] { fill_code(DTS, c); });
    return upsert(DTX, DTX.DTXLLAVE, [&] {
        fill_code(DTX, c);
        DTX.COMPANIA = c.company;
    });
}

bool put_company_dimension(std::string_view company, std::string_view index,
                           std::string_view description, std::string_view ledger_dimension) {
    return upsert(TRC, TRC.TRCLLAVE, [&] {
        TRC.COMPANIA = company;
        TRC.INDICE = index;
        TRC.DESCRIPCION = description;
        TRC.AATRXDIMID = ledger_dimension;
    });
}

bool put_account_dimension(std::string_view company, std::string_view account,
                           std::string_view index) {
    return upsert(CUI, CUI.CUILLAVE, [&] {
        CUI.COMPANIA = company;
        CUI.CUENTA = account;
        CUI.INDICE = index;
    });
}

bool make_structure_demo() {
    const std::string co = kDemoCompany;
    const DimensionRow dimensions[] = {
        {"Division", "Sucursales", 0, "Sucursal :"},
        {"Ccosto", "Centros de costo", 1, "Centro de costo :"},
        {"Area", "Áreas", 0, "Área :"},
    };
    // The cost centres map to the outside ledger's analytic dimension 1 (its "CCOSTO").
    for (const auto& d : dimensions) {
        if (!put_dimension(d) ||
            !put_company_dimension(co, d.index, d.description, d.index == "Ccosto" ? "1" : ""))
            return false;
    }
    auto code_row = [](const char* index, const char* code, const char* description,
                       const std::string& company = {}) {
        StructureCodeRow r;
        r.index = index;
        r.code = code;
        r.description = description;
        r.company = company;
        return r;
    };
    StructureCodeRow branch = code_row("Division", "PRINCIPAL", "Sede principal");
    branch.nit = "900000001";
    branch.company_name = "Comercializadora Demo S.A.S.";
    // Cost centres are shared, and kept for the company too with its ledger equivalences.
    StructureCodeRow centres[] = {
        code_row("Ccosto", "100", "Administración"),
        code_row("Ccosto", "200", "Ventas"),
        code_row("Ccosto", "100", "Administración", co),
        code_row("Ccosto", "200", "Ventas", co),
    };
    centres[2].equivalent = "ADM";
    centres[2].accounting_group = "51";
    centres[2].accounting_code = "51";
    centres[3].equivalent = "VEN";
    centres[3].accounting_group = "52";
    centres[3].accounting_code = "52";
    const StructureCodeRow areas[] = {
        code_row("Area", "ADM", "Administrativa"),
        code_row("Area", "COM", "Comercial"),
    };
    if (!put_structure_code(branch)) return false;
    for (const auto& c : centres) {
        if (!put_structure_code(c)) return false;
    }
    for (const auto& c : areas) {
        if (!put_structure_code(c)) return false;
    }
    // The accounts of the payroll expense carry the cost centre.
    for (const char* account : {"510506", "520506"}) {
        if (!put_account_dimension(co, account, "Ccosto")) return false;
    }
    return true;
}

}  // namespace demo
