// The window over the classification list GLO.QCL and the range form of one of its entries,
// as every library's classification windows share them: the sheet, tab, list and buttons, the
// typed bounds checked against their table with the lookups, the dimensions of the structure.
// What tells one window from another (its key, title, list layout, buttons, the fields it
// offers and where each bound is looked up) is its flavour's.
#pragma once

#include <string>

#include "data/context/classification.h"
#include "data/weplo.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace bram {

// A classification's name as a list shows it to the office ("ClaseEmpleado": "Clase de
// empleado"); a name it does not know, as it is. The name itself is what the runs keep.
std::string classification_words(const std::string& name);

// The two ways a list lays out an entry.
enum class ClassificationLayout {
    // Prioridad, Prompt, the classification (unseen), Desde, Hasta, the column.
    PromptFirst,
    // Prioridad, Nombre, Desde, Hasta, the column, Clasificacion.
    NameFirst,
    // Prioridad (as a plain number), Clasificacion, Desde, Hasta, the column; the list's own
    // widths.
    ClassificationFirst,
};

struct ClassificationListLook {
    std::string key, title;
    std::string module;  // whose rights secure the buttons ("TOSK", "QIRNA")
    std::string tab = "?Tab1";
    ClassificationLayout layout = ClassificationLayout::NameFirst;
    std::string unseen_title;  // the unseen classification's column title (PromptFirst)
    std::string continue_text;
    bool cancel_button = true;
    bool shows_employee = false;  // the GLO:TREG and GLO:NMBEMP displays
};

class ClassificationListWindow : public rt::Window {
  public:
    explicit ClassificationListWindow(ClassificationListLook look);
    bool Init() override;
    void TakeAccepted(rt::Control& c) override;

  protected:
    // GLO.QCL as the window offers it when it opens.
    virtual void offer() = 0;
    // The entry in GLO.QCL's buffer edited in the flavour's range form, the queue then in
    // the window's order.
    virtual void edit() = 0;
    // "Continuar": GLO.FILTRADO and GLO.ORDEN (emptied first) from the chosen entries, and
    // the window closed.
    virtual void proceed() = 0;
    // "Indicar Clasificacion": the highlighted entry edited, the list shown again.
    void indicate();
    // A condition or an order too long for a query: said, and the window cancelled (a cut
    // condition would select other rows).
    void refuse_too_long();

    weplo::Frame frame;

  private:
    ClassificationListLook look_;
};

struct ClassificationFormLook {
    std::string key, title;
    std::string module;
    // Each label a prompt of its own and the displays at their widths; else each label is
    // its control's own text.
    bool prompts_apart = true;
    bool spin_priority = false;  // the priority in a spin box rather than an entry
    bool shows_prompt = false;   // the entry's prompt displayed in place of its column
    std::string lookup_from = "?LookupDesde", lookup_to = "?LookupHasta";
    // A dimension of the structure read as the form opens: no lookup buttons without its
    // definition, its codes per company as the definition says.
    bool reads_definition = true;
    // The browse of a bound only shows its rows when the user holds no right on the form.
    bool views_without_rights = false;
    // "Aceptar": an empty To made all nines; both bounds without a priority given priority 1;
    // the order the entry is moved to (none: written back at its place, the list sorts).
    bool nines_to = false;
    bool range_takes_priority = false;
    bool (*sorts_before)(const QclEntry&, const QclEntry&) = nullptr;
};

class ClassificationRangeForm : public rt::Window {
  public:
    // `structure`: the entry's bounds are codes of a dimension of the structure.
    ClassificationRangeForm(ClassificationFormLook look, bool structure);
    bool Init() override;
    void TakeAccepted(rt::Control& c) override;

  protected:
    // Where a bound of the flavour's own kinds is checked (null: not checked), whether the
    // value is there (the table open), the code the browse left, and the browse's key
    // (empty: none; `button` when the "..." button opens it).
    virtual rt::Table* table() = 0;
    virtual bool found(const std::string& value) = 0;
    virtual std::string chosen() = 0;
    virtual std::string browse_key(bool button) = 0;
    // The browse's table buffer placed at the bound before the browse opens.
    virtual void position(const std::string& /*bound*/) {}
    // What the flavour hides as the form opens.
    virtual void opened() {}

    bool per_company() const;
    weplo::Frame frame;

  private:
    rt::Table* bound_table();
    bool bound_found(const std::string& value);
    void prime_structure(const std::string& value);
    bool browse(bool button, const std::string& bound, std::string& picked);
    bool typed(rt::CString<21>& bound, const char* entry);
    void button(rt::CString<21>& bound);
    void raise_to();
    void accept();

    ClassificationFormLook look_;
    const bool structure_;
};

}  // namespace bram
