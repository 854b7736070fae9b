#include "common/classification/window.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/structure.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace bram {

// ---- The list ----------------------------------------------------------------------------

std::string classification_words(const std::string& name) {
    static const std::map<std::string, std::string> words = {
        {"Area", "Área"},
        {"Depto", "Departamento"},
        {"CCosto", "Centro de costo"},
        {"Ccosto", "Centro de costo"},
        {"Centro Costo", "Centro de costo"},
        {"Ubicacion", "Ubicación"},
        {"Nomina", "Nómina"},
        {"Caja", "Caja de compensación"},
        {"Seccion", "Sección"},
        {"Sucursal Autoliquidacion", "Sucursal de la autoliquidación"},
        {"Division", "División"},
        {"SubDivision", "Subdivisión"},
        {"Subdivision", "Subdivisión"},
        {"ClaseEmpleado", "Clase de empleado"},
        {"TipoNomina", "Tipo de nómina"},
        {"ClaseNomina", "Clase de nómina"},
        {"RelacionSindical", "Relación sindical"},
        {"Relacion Sindical", "Relación sindical"},
        {"RelacionLaboral", "Relación laboral"},
        {"Relacion Laboral", "Relación laboral"},
        {"ContratoTrabajo", "Contrato de trabajo"},
        {"Docto Identidad", "Documento de identidad"},
        {"Empresa Sucursal", "Administradora y sucursal"},
    };
    const auto it = words.find(name);
    return it == words.end() ? name : it->second;
}

ClassificationListWindow::ClassificationListWindow(ClassificationListLook look)
    : rt::Window(look.key, look.title), look_(std::move(look)) {
    using K = rt::ControlKind;
    add(K::Sheet, "?Sheet1");
    add(K::Tab, look_.tab, "Indicar la Forma de Clasificación").parent = "?Sheet1";
    auto& list = add(K::List, "?List");
    list.parent = look_.tab;
    if (look_.layout == ClassificationLayout::ClassificationFirst) {
        list.list.columns = {"Prioridad", "Clasificación", "Desde", "Hasta", "Campo"};
        list.list.technical = {4};
        list.list.row = [](std::size_t i) {
            const QclEntry& e = GLO.QCL.entry(static_cast<long>(i));
            return std::vector<std::string>{std::to_string(e.CNS),
                                            classification_words(e.CLASIFICA.clip()),
                                            e.DESDE.clip(), e.HASTA.clip(), e.CAMPO.clip()};
        };
    } else if (look_.layout == ClassificationLayout::PromptFirst) {
        // The caption's column is headed in words ("Rótulo"); the classification's name and the
        // field each range filters on are the administrator's to look at.
        list.list.columns = {"Prioridad", "Rótulo", look_.unseen_title, "Desde", "Hasta", "Campo"};
        list.list.technical = {2, 5};
        // The classification travels in the list without being seen.
        list.list.widths = {12, 160, 0, 80, 80, 160};
        list.list.row = [](std::size_t i) {
            const QclEntry& e = GLO.QCL.entry(static_cast<long>(i));
            return std::vector<std::string>{rt::screen_text(std::to_string(e.CNS), "@n3"),
                                            classification_words(e.PROMPT.clip()),
                                            e.CLASIFICA.clip(),
                                            e.DESDE.clip(),
                                            e.HASTA.clip(),
                                            e.CAMPO.clip()};
        };
    } else {
        list.list.columns = {"Prioridad", "Nombre", "Desde", "Hasta", "Campo", "Clasificación"};
        list.list.technical = {4};
        list.list.widths = {12, 160, 80, 80, 160, 80};
        list.list.row = [](std::size_t i) {
            const QclEntry& e = GLO.QCL.entry(static_cast<long>(i));
            return std::vector<std::string>{rt::screen_text(std::to_string(e.CNS), "@n3"),
                                            classification_words(e.PROMPT.clip()),
                                            e.DESDE.clip(),
                                            e.HASTA.clip(),
                                            e.CAMPO.clip(),
                                            classification_words(e.CLASIFICA.clip())};
        };
    }
    list.list.count = [] { return static_cast<std::size_t>(GLO.QCL.records()); };
    list.list.fetch = [](std::size_t i) { GLO.QCL.get(static_cast<long>(i)); };
    add(K::Button, "?Indicar", "Indicar Clasificación");
    add(K::Button, "?Continuar", look_.continue_text);
    if (look_.cancel_button) add(K::Button, "?Cancelar", "Cancelar");
    if (look_.shows_employee) {
        auto& treg = add(K::Display, "?GLO:TREG");
        treg.var = rt::bind_var(GLO.TREG);
        auto& name = add(K::Display, "?GLO:NMBEMP");
        name.var = rt::bind_var(GLO.NMBEMP);
    }
}

bool ClassificationListWindow::Init() {
    std::vector<std::string> secured = {"?Indicar", "?Continuar"};
    if (look_.cancel_button) secured.push_back("?Cancelar");
    if (!frame.open(*this, look_.module, key(), secured)) return false;
    offer();
    return true;
}

void ClassificationListWindow::indicate() {
    Update();
    const rt::Control* list = control("?List");
    const long row = list ? static_cast<long>(list->selected) : 0;
    if (row < 1 || row > GLO.QCL.records() || !GLO.QCL.get(row)) {
        rt::notice("Elija primero la clasificación que quiere indicar", "Revise",
                   rt::Icon::Exclamation);
        return;
    }
    edit();
    Display();
}

void ClassificationListWindow::refuse_too_long() {
    rt::notice(
        "La clasificación elegida es demasiado larga para una consulta: indique menos campos",
        "Revise", rt::Icon::Exclamation);
    close(rt::kRequestCancelled);
}

void ClassificationListWindow::TakeAccepted(rt::Control& c) {
    if (c.name == "?Indicar")
        indicate();
    else if (c.name == "?Continuar")
        proceed();
    else if (c.name == "?Cancelar")
        close(rt::kRequestCancelled);
}

// ---- The range form ----------------------------------------------------------------------

ClassificationRangeForm::ClassificationRangeForm(ClassificationFormLook look, bool structure)
    : rt::Window(look.key, look.title), look_(std::move(look)), structure_(structure) {
    using K = rt::ControlKind;
    QclEntry& q = GLO.QCL.buffer;
    const bool apart = look_.prompts_apart;
    // A label: a prompt of its own, or the text of the control it names.
    const auto label = [&](const char* prompt, const char* text) {
        if (apart) add(K::Prompt, prompt, text);
        return apart ? std::string() : std::string(text);
    };
    auto& name = add(K::Display, "?QCL:CLASIFICA", label("?PromptClasifica", "Clasificación :"));
    if (apart) name.picture = "@s20";
    name.var = rt::bind_var(q.CLASIFICA);
    auto& priority =
        add(look_.spin_priority ? K::Spin : K::Entry, "?QCL:CNS", label("?PromptCns", "Prioridad"));
    priority.picture = "@n3";
    priority.var = rt::bind_var(q.CNS);
    if (look_.shows_prompt) {
        add(K::Display, "?QCL:PROMPT").var = rt::bind_var(q.PROMPT);
    } else {
        // The field the range reads, named as the office names it, not by its column.
        auto& column = add(K::Display, "?QCL:CAMPO");
        if (apart) column.picture = "@s40";
        column.var = rt::Binding{[&q] { return classification_words(q.CLASIFICA.clip()); },
                                 [](const std::string&) {}};
    }
    auto& from = add(K::Entry, "?QCL:DESDE", label("?PromptDesde", "Desde"));
    from.picture = "@s20";
    from.var = rt::bind_var(q.DESDE);
    add(K::Button, look_.lookup_from, "...");
    auto& to = add(K::Entry, "?QCL:HASTA", label("?PromptHasta", "Hasta"));
    to.picture = "@s20";
    to.var = rt::bind_var(q.HASTA);
    add(K::Button, look_.lookup_to, "...");
    add(K::Button, "?Aceptar", "Aceptar");
    add(K::Button, "?Cancelar", "Cancelar");
}

bool ClassificationRangeForm::Init() {
    if (!frame.open(*this, look_.module, key(),
                    {"?QCL:DESDE", look_.lookup_from, "?QCL:HASTA", look_.lookup_to, "?Aceptar",
                     "?Cancelar"}))
        return false;
    opened();
    if (structure_ && look_.reads_definition) {
        // A dimension the structure does not define gets no lookup buttons.
        hide(look_.lookup_from);
        hide(look_.lookup_to);
        if (!VERDTR(GLO.QCL.buffer.CLASIFICA.clip(), 0).empty()) {
            GLO.QCL.buffer.IND_CIA = DTR.IND_CIA != 0 ? 1 : 0;
            hide(look_.lookup_from, false);
            hide(look_.lookup_to, false);
        }
    }
    return true;
}

bool ClassificationRangeForm::per_company() const {
    return GLO.QCL.buffer.IND_CIA != 0;
}

rt::Table* ClassificationRangeForm::bound_table() {
    if (!structure_) return table();
    return per_company() ? static_cast<rt::Table*>(&DTX) : &DTS;
}

// The dimension's code buffer primed with the dimension, the value and, per company, the
// user's company.
void ClassificationRangeForm::prime_structure(const std::string& value) {
    GLO.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
    if (per_company()) {
        DTX.clear();
        DTX.COMPANIA = GLO.CIAUSR.clip();
        DTX.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
        DTX.CODIGO = value;
    } else {
        DTS.clear();
        DTS.INDICE = GLO.QCL.buffer.CLASIFICA.clip();
        DTS.CODIGO = value;
    }
}

bool ClassificationRangeForm::bound_found(const std::string& value) {
    if (!structure_) return found(value);
    prime_structure(value);
    return per_company() ? DTX.get(DTX.DTXLLAVE) : DTS.get(DTS.DTSLLAVE);
}

// The kind's browse in select mode, placed at the bound; false when there is none or it was
// cancelled.
bool ClassificationRangeForm::browse(bool button, const std::string& bound, std::string& picked) {
    const std::string key =
        structure_ ? (per_company() ? "XOBE0:BRWDTX" : "XOBE0:BRWDTS") : browse_key(button);
    if (key.empty()) return false;
    if (!structure_) position(bound);
    rt::global_request() =
        look_.views_without_rights && frame.rights_sum == 0 ? rt::kViewRecord : rt::kSelectRecord;
    const int answer = run_outside_lookup(key);
    rt::global_response() = answer;
    if (answer != rt::kRequestCompleted) return false;
    if (!structure_)
        picked = chosen();
    else
        picked = per_company() ? DTX.CODIGO.clip() : DTS.CODIGO.clip();
    return true;
}

// A typed bound: kept when blank, not checked, or found; else the browse's pick. False when
// the browse was cancelled (the entry gets the focus back).
bool ClassificationRangeForm::typed(rt::CString<21>& bound, const char* entry) {
    const std::string value = bound.clip();
    rt::Table* t = bound_table();
    if (value.empty() || !t) return true;
    rt::OpenedHere opened_here(*t);
    if (bound_found(value)) return true;
    std::string picked;
    if (browse(false, value, picked)) {
        bound = picked;
        return true;
    }
    focus(entry);
    return false;
}

void ClassificationRangeForm::button(rt::CString<21>& bound) {
    rt::Table* t = bound_table();
    if (!t) return;
    rt::OpenedHere opened_here(*t);
    if (structure_) prime_structure(bound.clip());
    std::string picked;
    if (browse(true, bound.clip(), picked)) bound = picked;
}

// A From above the To raises the To.
void ClassificationRangeForm::raise_to() {
    QclEntry& q = GLO.QCL.buffer;
    if (rt::compare_text(q.HASTA.str(), q.DESDE.str()) < 0) q.HASTA = q.DESDE.str();
}

void ClassificationRangeForm::accept() {
    Update();
    QclEntry& q = GLO.QCL.buffer;
    q.CNS_ORDEN = q.CNS;
    q.CLASIFICA_COPIA = std::string(rt::first_chars(q.CLASIFICA.clip(), 20));
    if (look_.nines_to && q.HASTA.blank()) q.HASTA = rt::all("9", 20);
    if (look_.range_takes_priority && !q.DESDE.blank() && !q.HASTA.blank() && q.CNS == 0) q.CNS = 1;
    // Written back at its place, then moved to where its new key sorts (after the entries
    // of the same priority).
    if (!look_.sorts_before)
        GLO.QCL.put();
    else if (GLO.QCL.put() && GLO.QCL.remove())
        GLO.QCL.add_sorted(look_.sorts_before);
    close(rt::kRequestCompleted);
}

void ClassificationRangeForm::TakeAccepted(rt::Control& c) {
    QclEntry& q = GLO.QCL.buffer;
    if (c.name == "?QCL:DESDE") {
        Update();
        if (!typed(q.DESDE, "?QCL:DESDE")) return;
        raise_to();
        Display();
    } else if (c.name == "?QCL:HASTA") {
        Update();
        if (!typed(q.HASTA, "?QCL:HASTA")) return;
        Display();
    } else if (c.name == look_.lookup_from) {
        Update();
        button(q.DESDE);
        raise_to();
        Display();
    } else if (c.name == look_.lookup_to) {
        Update();
        button(q.HASTA);
        Display();
    } else if (c.name == "?Aceptar") {
        accept();
    } else if (c.name == "?Cancelar") {
        close(rt::kRequestCancelled);
    } else {
        Update();
    }
}

}  // namespace bram
