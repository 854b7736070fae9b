#include "electronic/concept_groups.h"

#include "data/tables/nelc.h"
#include "electronic/annex.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace electronic {

const std::map<std::string, std::string>& standard_concept_groups() {
    // The standard configuration's concepts (docs/standard-configuration.md), each once.
    static const std::map<std::string, std::string> map = {
        {"0001", "Basico"},
        {"0020", "Transporte"},
        {"0030", "HED"},
        {"0031", "HRDDF"},
        {"0032", "OtroConceptoS"},
        {"0033", "HRN"},
        {"0034", "HEN"},
        {"0035", "IncapacidadComun"},
        {"0036", "HRNDF"},
        {"0037", "HEDDF"},
        {"0038", "HENDF"},
        {"0039", "HRDDF"},
        {"0040", "AuxilioNS"},
        {"0045", "IncapacidadComun"},
        {"0046", "IncapacidadLaboral"},
        {"0047", "LicenciaMP"},
        {"0048", "LicenciaMP"},
        {"0050", "BonificacionNS"},
        {"0060", "OtroConceptoS"},
        {"0061", "AuxilioNS"},
        {"0071", "BonificacionS"},
        {"0072", "AuxilioNS"},
        {"0073", "VacacionesCompensadas"},
        {"0080", "BonificacionS"},
        {"0101", "Comision"},
        {"0102", "OtroConceptoS"},
        {"0103", "OtroConceptoS"},
        {"0104", "Primas"},
        {"0130", "BonificacionS"},
        {"0140", "VacacionesComunes"},
        {"0400", "Cesantias"},
        {"0401", "InteresesCesantias"},
        {"0402", "Cesantias"},
        {"0403", "InteresesCesantias"},
        {"0410", "VacacionesCompensadas"},
        {"0420", "Indemnizacion"},
        {"0430", "Primas"},
        {"0450", "OtroConceptoS"},
        {"0500", "OtroConceptoS"},
        {"0501", "BonificacionS"},
        {"0520", "Anticipo"},
        {"0521", "AnticipoDeducido"},
        {"0570", "AuxilioNS"},
        // Lines that pay the employee nothing: the base's excess, the employer's
        // contributions and the provisions.
        {"0590", kLeftOut},
        {"0600", kLeftOut},
        {"0610", kLeftOut},
        {"0800", kLeftOut},
        {"0801", kLeftOut},
        {"0802", kLeftOut},
        {"0803", kLeftOut},
        {"0830", kLeftOut},
        {"0831", kLeftOut},
        {"0832", kLeftOut},
        {"0833", kLeftOut},
        {"0834", kLeftOut},
        {"0835", kLeftOut},
        {"0601", "FondoSP"},
        {"0720", "Cooperativa"},
        {"1001", "Salud"},
        {"1002", "FondoPension"},
        {"1003", "PensionVoluntaria"},
        {"1004", "AFC"},
        {"1030", "RetencionFuente"},
        {"1100", "RetencionFuente"},
        {"1200", "Deuda"},
        {"1300", "Sindicato"},
        {"1320", "Cooperativa"},
        // Garnishments by a judge's order (alimony's too): EmbargoFiscal, the annex's group of
        // the garnishments an authority orders, never an "other" deduction.
        {"1400", "EmbargoFiscal"},
        {"1401", "EmbargoFiscal"},
    };
    return map;
}

bool ConceptMap::load(std::string& why) {
    office_.clear();
    rt::OpenedHere nelc(NELC);
    if (!NELC.send_sql("SELECT * FROM NELC ORDER BY NELC.CONCEPTO")) {
        why = "no se pudo leer los conceptos de la nómina electrónica: " + rt::driver_message();
        return false;
    }
    while (NELC.next()) {
        const std::string group = NELC.GRUPO.clip();
        const Group* g = group_named(group);
        if (g == nullptr && rt::upper(group) != rt::upper(kLeftOut)) {
            why = "el concepto " + NELC.CONCEPTO.clip() + " va al grupo " + group +
                  ", que el documento no tiene";
            return false;
        }
        office_[NELC.CONCEPTO.clip()] = {g ? g->name : kLeftOut, NELC.DESCRIPCION.clip()};
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = "no se pudo leer los conceptos de la nómina electrónica: " + rt::driver_message();
        return false;
    }
    rt::clear_error();
    return true;
}

bool ConceptMap::find(std::string_view concept_code, ConceptGroup& out) const {
    const std::string code = rt::clip(concept_code);
    if (const auto it = office_.find(code); it != office_.end()) {
        out = it->second;
        return true;
    }
    const auto& standard = standard_concept_groups();
    if (const auto it = standard.find(code); it != standard.end()) {
        out = {it->second, ""};
        return true;
    }
    return false;
}

}  // namespace electronic
