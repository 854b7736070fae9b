// The writes of a named parameter's yearly value, and of the unpaid leave's pension share
// with the employer's pension variable that follows it.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/contributions.h"
#include "common/params.h"
#include "data/tables/cvr.h"
#include "data/tables/vsv.h"
#include "data/tables/vsvv.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

bool write_yearly_parameter(std::string_view key, std::string_view year, std::string_view value) {
    rt::OpenedHere vsv(VSV), vsvv(VSVV);
    if (!find_named_parameter(key)) return false;
    const std::int32_t parameter = VSV.CNSVSV;
    const std::string name = VSV.IDVARIABLE.clip();
    VSVV.clear();
    VSVV.CNSVSV = parameter;
    VSVV.ANO = year;
    const bool found = VSVV.get(VSVV.VSVVLLAVE1);
    if (!found && rt::error_code() != rt::kRecordNotFound) return false;
    rt::clear_error();
    if (!found) {
        VSVV.clear();
        VSVV.CNSVSV = parameter;
        VSVV.ANO = year;
    }
    VSVV.IDVARIABLE = name;
    VSVV.DATO = value;
    return found ? VSVV.put() : VSVV.add();
}

namespace contributions {

bool put_leave_pension_share(std::string_view year, std::string_view share) {
    if (!year.empty()) {
        // The parameter kept by year, made so when a read created it plain.
        rt::OpenedHere vsv(VSV);
        const bool there = find_named_parameter(kLeavePensionShare);
        if (!there) {
            VSV.clear();
            VSV.IDVARIABLE = kLeavePensionShare;
            VSV.RELACION = "No";
            VSV.ARGUMENTO = "No";
            VSV.DESCRIPCION = "Porcentaje licencia no remunerada en pension";
            VSV.TP_VARIABLE = "Numerica";
            VSV.VIGENCIA = 1;
            if (!VSV.add()) return false;
        } else if (VSV.VIGENCIA == 0) {
            VSV.VIGENCIA = 1;
            if (!VSV.put()) return false;
        }
        if (!write_yearly_parameter(kLeavePensionShare, year, share)) return false;
    }
    // The employer's pension (0600) takes the leave's days into the base when the share is owed.
    rt::OpenedHere cvr(CVR);
    CVR.clear();
    CVR.CONCEPTO = "0600";
    CVR.RELACION = "NO";
    CVR.ARGUMENTO = "NO";
    CVR.VARIABLE_ = "Val_APE_IBC";
    const bool found = CVR.get(CVR.CVRLLAVE);
    if (!found && rt::error_code() != rt::kRecordNotFound) return false;
    rt::clear_error();
    if (!found) {
        CVR.clear();
        CVR.CONCEPTO = "0600";
        CVR.RELACION = "NO";
        CVR.ARGUMENTO = "NO";
        CVR.VARIABLE_ = "Val_APE_IBC";
    }
    CVR.TP_VARIABLE = "Alfanumerica";
    CVR.DATO = rt::to_number(share) > 0 ? "S" : "N";
    CVR.DESCRIPCION = "Ausencias al IBC anterior";
    return found ? CVR.put() : CVR.add();
}

}  // namespace contributions
