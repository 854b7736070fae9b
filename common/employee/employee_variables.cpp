// Employee variables: named values kept per employee, read by employee code or by
// identity document (created with a default when missing), and the restriction code a
// variable gives.
#include <string>

#include "common/bram.h"
#include "common/employee.h"
#include "data/tables/emv.h"
#include "data/tables/vep.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

// Reads employee variables from EMV and works out restriction codes from them. O_VAREMP looks up
// by employee code and only reports a miss, whereas O_VAREMV looks up by identity document and
// turns a miss into a new row, plus a VEP catalogue entry if there is none. O_LISTARST reads
// through O_VAREMV, so merely asking for a restriction can create the variable.
std::string O_VAREMP(std::string_view employee, std::string_view variable, std::uint8_t warn) {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = rt::clip(employee);
    EMV.VARIABLE_ = rt::clip(variable);
    if (EMV.get(EMV.EMVLLAVE)) return EMV.DATO.str();
    if (warn) {
        const std::string who = " No definida para " + rt::clip(employee);
        show_notice("Variable " + std::string(variable), who, rt::Icon::Asterisk,
                    "Variable " + std::string(variable) + who);
    }
    EMV.clear();
    return "";
}

std::string O_VAREMV(std::string_view document, std::string_view employee,
                     std::string_view variable, std::uint8_t, std::string_view description,
                     std::string_view type, std::string_view def) {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.DOCTO_IDENT = rt::clip(document);
    EMV.VARIABLE_ = rt::clip(variable);
    if (EMV.get(EMV.EMVLLAVE2)) return EMV.DATO.str();
    EMV.clear();
    // The key is filled in again because the clear above emptied it along with the rest of the
    // buffer.
    EMV.DOCTO_IDENT = rt::clip(document);
    EMV.VARIABLE_ = rt::clip(variable);
    // With no employee code the document stands in for it, so O_VAREMP would find such a row under
    // the document number.
    EMV.EMPLEADO = rt::clip(employee).empty() ? rt::clip(document) : rt::clip(employee);
    EMV.DATO = rt::clip(def);
    // A row that cannot be added changes nothing for the caller: the value is the default.
    EMV.add();
    {
        rt::OpenedHere vep(VEP);
        VEP.clear();
        VEP.VARIABLE_ = rt::clip(variable);
        // Only a missing catalogue entry is added; an existing one keeps its type and description
        // whatever the caller passes.
        if (!VEP.get(VEP.VEPLLAVE)) {
            VEP.clear();
            VEP.VARIABLE_ = rt::clip(variable);
            VEP.TP_VARIABLE = rt::clip(type);
            VEP.DESCRIPCION = rt::clip(description);
            VEP.add();
        }
    }
    // Taken from the buffer, which still holds the default set above even when the add failed.
    return EMV.DATO.str();
}

std::string O_LISTARST(std::string_view kind, std::string_view document, std::string_view employee,
                       std::string_view variable, std::uint8_t warn, std::string_view description,
                       std::string_view type, std::string_view def) {
    const std::string k = rt::upper(rt::clip(kind));
    // Leaves before O_VAREMV is called, so an unknown kind creates no variable.
    if (k != "RI" && k != "R" && k != "SM") return "0";
    // Clipped and upper-cased so that a stored "em " matches "EM" below.
    const std::string value = rt::upper(rt::clip(
        rt::sub(O_VAREMV(document, employee, variable, warn, description, type, def), 1, 40)));
    const std::string person = rt::clip(document);
    auto tell = [](const std::string& text, const std::string& caption) {
        show_notice(text, caption, rt::Icon::Question, text + " " + caption);
    };
    if (value == "S") return "1";
    if (value == "E") return "2";
    // The code depends on the value alone; the kind only chooses the notice. "M" gives "1" for all
    // three kinds, but "SM" shows nothing.
    if (value == "M") {
        if (k == "RI") tell("Persona " + person + " Restringuida", "No se Liquida");
        if (k == "R") tell("Persona " + person + " Restringuida", "No se Matricula / No se Cambia");
        return "1";
    }
    if (value == "EM") {
        if (k == "R") tell("Persona Embarazada " + person + " Restringuida", "No se retirar");
        return "2";
    }
    // Blank and unrecognised values mean no restriction.
    return "0";
}
